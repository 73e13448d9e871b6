// The arcade counter: its text, and the score-triggered spawns whose step grows
// by 5 each time, so that counting up from 0 they come at m, m + 5, m + 10 …
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "games/scoring/score.h"
#include "games/scoring/spawn_manager.h"
#include "platform/ui/canvas.h"
#include "tests/arcade/arcade_world.h"

namespace gemar::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Drives an arcade counter by direct calls and compares its text and value at once; no test here
// runs a frame, so the effects have to happen inside the call. The counter and its Text share one
// object. Spawns are observed indirectly: the spawner is set to show an effect for each request,
// and the test counts the live copies of that effect.
struct Counter {
  Score* score = nullptr;
  Text* text = nullptr;
  explicit Counter(ArcadeWorld& w, const std::string& prefix = "Gems") {
    GameObject* o = w.Make("Counter");
    text = w.Add<Text>(o);
    score = w.Add<Score>(o);
    score->scorePrefix = prefix;
    score->scoreText = text;
  }
};

TEST(Score, ShowsItsPrefixAColonAndTheCount) {
  ArcadeWorld w;
  Counter c(w, "Snow gems");
  c.score->IncreaseScore();
  EXPECT_EQ("Snow gems: 1", c.text->text);
  c.score->IncreaseScore();
  EXPECT_EQ("Snow gems: 2", c.text->text);
  // 2 - 3 = -1: the count has no lower bound at 0.
  for (int i = 0; i < 3; ++i) c.score->DecreaseHitCount();
  EXPECT_EQ("Snow gems: -1", c.text->text);
  EXPECT_EQ(-1, c.score->value);
}

TEST(Score, WithoutItsTextItCountsAndSaysSoOnce) {
  ArcadeWorld w;
  auto* score = w.Add<Score>(w.Make("Counter"));
  score->IncreaseScore();
  score->IncreaseScore();
  EXPECT_EQ(2, score->value);
  EXPECT_THAT(w.Logs(), ElementsAre("Score on \"Counter\": scoreText is not set"));
}

struct ModCase {
  const char* name;
  int modValue;
  std::vector<int> triggers;  // the values at which a spawn is asked for, counting to 30
  int modAfter;
};

class ScoreCheckMod : public ::testing::TestWithParam<ModCase> {};

TEST_P(ScoreCheckMod, TriggersAtAGrowingStep) {
  ArcadeWorld w;
  Counter c(w);
  auto* spawner = w.Add<SpawnManager>(w.Make("Spawner"));
  // Each spawn asked for shows its effect in front of the camera at once.
  spawner->spawnEffect = true;
  spawner->effectTemplate = w.Template("Sparkle");
  c.score->modValue = GetParam().modValue;
  c.score->spawnManager = spawner;
  std::vector<int> triggers;
  for (int v = 1; v <= 30; ++v) {
    c.score->IncreaseScore();
    // The list holds one entry per effect seen so far, so a live count above its size means that
    // this very call asked for a spawn.
    if (w.LiveNamed("Sparkle(Clone)") > static_cast<int>(triggers.size())) triggers.push_back(v);
  }
  EXPECT_THAT(triggers, ElementsAreArray(GetParam().triggers));
  // The step grows once more after the last trigger. Starting from 3, the trigger at 3 makes it 8,
  // and so on up to 28, which leaves 33, out of reach of a count to 30.
  EXPECT_EQ(GetParam().modAfter, c.score->modValue);
}

// A start value of 0 switches the spawns off: nothing triggers and the step stays 0.
INSTANTIATE_TEST_SUITE_P(Steps, ScoreCheckMod,
                         ::testing::Values(ModCase{"Five", 5, {5, 10, 15, 20, 25, 30}, 35},
                                           ModCase{"Three", 3, {3, 8, 13, 18, 23, 28}, 33},
                                           ModCase{"Twelve", 12, {12, 17, 22, 27}, 32},
                                           ModCase{"Zero", 0, {}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The count passes 5 and 10, where a counter with a spawner would trigger and raise its step;
// without one the step keeps its 5 while counting goes on.
TEST(Score, WithoutASpawnerTheStepStays) {
  ArcadeWorld w;
  Counter c(w);
  c.score->modValue = 5;
  for (int v = 1; v <= 10; ++v) c.score->IncreaseScore();
  EXPECT_EQ(5, c.score->modValue);
  EXPECT_EQ("Gems: 10", c.text->text);
}

}  // namespace
}  // namespace gemar::testing
