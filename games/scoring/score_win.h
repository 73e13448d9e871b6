// The win check of a game scene. Every frame it tests the goal (the score
// reaching `winScore`, or in timer-only mode the clock dropping below 1 s);
// once the goal holds it freezes the game (win effect on, listed objects
// removed, clock zeroed and stopped, spawner off) and 5 s later opens the
// result scene with the game marked as won.
#pragma once

#include <vector>

#include "platform/scene/missing_refs.h"
#include "platform/run/routine.h"
#include "platform/scene/behaviour.h"

namespace gemar {

class ScoreManager;
class ScreenRandomSpawner;
class Timer;

class ScoreWin : public Behaviour {
 public:
  static constexpr float kResultDelaySeconds = 5;

  int winScore = 0;
  Handle<ScoreManager> scoreManager;
  Handle<GameObject> winEffect;
  std::vector<Handle<GameObject>> disableObjects;
  Handle<Timer> timer;
  Handle<ScreenRandomSpawner> randomSpawner;
  bool win = false;
  bool timerOnly = false;

  void Start() override;
  void Update() override;
  // Runs in every frame the goal holds; only the first starts the way to the result scene.
  void ProcessEnd();
  Routine ShowScoreScreen();

  static void Bind(TypeBuilder<ScoreWin>& t);

 private:
  bool GoalReached();
  MissingRefs missing_;
};

}  // namespace gemar
