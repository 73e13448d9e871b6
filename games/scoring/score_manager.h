// The game score manager of every game scene: the points and lives of the
// game, shown in text widgets, with a sound and a short "+N" / "-N" feedback on
// each change, and the hand-over of a finished game to the result scene
// "99 - Score 1". Its `score` is process-wide: it survives scene loads, so the
// result screen can show it and a level-select screen can reset it.
#pragma once

#include "platform/scene/missing_refs.h"
#include "platform/audio/audio_source.h"
#include "platform/render/renderer.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/canvas.h"

namespace gemar {

class Hint;

class ScoreManager : public Behaviour {
 public:
  static constexpr float kFeedbackSeconds = 2;    // how long "+N" / "-N" stays
  static constexpr float kLostGameSeconds = 1;    // from the last life to the result scene
  static constexpr const char* kResultScene = "99 - Score 1";

  static int score;

  Handle<Text> scoreText;
  Handle<Text> addedScoreText;
  // The renderer whose material colour follows the score (see UpdateColor).
  Handle<Renderer> objectMaterial;
  Color nextColor{1, 1, 1, 1};
  bool reset = true;
  Handle<Text> livesText;
  Handle<Text> removedLivesText;
  int livesCount = 0;
  Handle<AudioSource> positiveSound;
  Handle<AudioSource> negativeSound;
  Handle<Hint> hint;

  void Start() override;
  // Escape (the device's Back key) or F1 leaves the game for build index 0.
  void Update() override;

  void IncreaseScore();
  void IncreaseScore(int value);
  void DecreaseScore();
  // The first decrease of a game also shows the hint.
  void DecreaseScore(int value);
  void AddLive(int value);
  // Exactly 0 lives left ends the game: the result scene opens a second later.
  void LostLive();
  // Empties both feedback texts. Each change schedules its own clearing and
  // they are not merged: an earlier one also clears a newer text.
  void ResetAddedTime();
  void UpdateColor();
  int GetScore() const { return score; }
  void ResetScore();
  // Hands the game to the result scene: its points and which scene it was.
  void LoadScoreScene();

  static void Bind(TypeBuilder<ScoreManager>& t);

 private:
  void ShowScore();
  void ShowFeedback(const Handle<Text>& text, Color color, const std::string& shown);
  static void Play(const Handle<AudioSource>& sound);
  MissingRefs missing_;
};

}  // namespace gemar
