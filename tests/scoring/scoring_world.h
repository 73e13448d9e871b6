// Shared by the scoring tests: a test world on the scoring fixture scenes
// (tests/fixtures/scoring/) that starts with the process-wide values of the
// scoring behaviours back at program start, and a game rig built in code: a
// ScoreManager with its score, feedback and lives texts and its two sounds.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "games/scoring/score_manager.h"
#include "games/scoring/score_screen.h"
#include "games/scoring/static_value.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/canvas.h"
#include "tests/support/test_world.h"

namespace gemar::testing {

inline constexpr const char* kGame = "Scenes/Game/Game";
inline constexpr const char* kResult = "Scenes/Score/99 - Score 1";

// The process-wide values survive every scene load and every test world: each
// test starts them afresh and leaves them so.
inline void ResetProcessWideValues() {
  ScoreManager::score = 0;
  ScoreScreen::ResetResultValues();
  StaticValue::electrictySpawned = 0;
}

class ScoringWorld : public TestWorld {
 public:
  ScoringWorld() : TestWorld(AppRegistry(), RepoOptions("tests/fixtures/scoring")) { ResetProcessWideValues(); }
  ~ScoringWorld() { ResetProcessWideValues(); }

  // Loads `path`; its behaviours start in the next frame.
  void Open(const std::string& path = kGame) { ASSERT_TRUE(Load(path)) << path; }
  std::string ActivePath() { return world.scenes().GetActiveScene().path; }

  Text* MakeText(const std::string& name, const std::string& text = "") {
    Text* t = Add<Text>(Make(name));
    t->text = text;
    return t;
  }
  AudioSource* MakeSound(const std::string& name) {
    AudioSource* s = Add<AudioSource>(Make(name));
    s->playOnAwake = false;
    s->clip = std::make_shared<AudioClip>(AudioClip{name, "audio/" + name + ".wav", 0.2f});
    return s;
  }

  // Runs frames until the active scene changes (at most `limit` seconds);
  // returns the seconds that passed.
  double RunUntilSceneChanges(double limit = 10) {
    std::string before = ActivePath();
    double start = world.time().time;
    while (ActivePath() == before && world.time().time - start < limit) Step();
    return world.time().time - start;
  }
};

inline void ExpectColor(Color actual, Color expected) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "component " << i;
}

struct GameRig {
  ScoreManager* manager = nullptr;
  Text* score = nullptr;
  Text* added = nullptr;
  Text* lives = nullptr;
  Text* removed = nullptr;

  // A ScoreManager with every text and both sounds; it starts in the next frame.
  static GameRig Make(ScoringWorld& w, int livesCount = 3) {
    GameRig r;
    r.score = w.MakeText("Score");
    r.added = w.MakeText("Added", "left from the scene");
    r.lives = w.MakeText("Lives");
    r.removed = w.MakeText("Removed");
    r.manager = w.Add<ScoreManager>(w.Make("Game"));
    r.manager->scoreText = r.score;
    r.manager->addedScoreText = r.added;
    r.manager->livesText = r.lives;
    r.manager->removedLivesText = r.removed;
    r.manager->livesCount = livesCount;
    r.manager->positiveSound = w.MakeSound("up");
    r.manager->negativeSound = w.MakeSound("down");
    return r;
  }
};

}  // namespace gemar::testing
