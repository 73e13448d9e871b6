// The hit counters of the throwing games. StatsScript (electric water, the gem
// chest) starts a 60 s countdown when the gem is first shown and, at each full
// second, opens the win scene once 10 hits are counted, or the lose scene when
// the time is up. StatsScriptIce (the ice slicer) only counts; its ScoreManager
// ends that game.
#pragma once

#include <string>

#include "platform/scene/behaviour.h"
#include "platform/ui/canvas.h"

namespace gemar {

class StatsScript : public Behaviour {
 public:
  bool started = false;
  Handle<GameObject> TimeScoreHolder;
  Handle<Text> scoreText;
  Handle<Text> timerText;
  std::string scenePathWin;
  std::string scenePathLose;
  int hitCounter = 0;
  int time = 60;
  int winAmmount = 10;

  void StartGame();
  void IncreaseHitCount();
  void DecreaseHitCount();
  Routine StartCountdown();

  static void Bind(TypeBuilder<StatsScript>& t);

 private:
  void ShowHits();
  void ShowTime();
};

class StatsScriptIce : public Behaviour {
 public:
  bool started = false;
  Handle<GameObject> ScoreHolder;
  Handle<Text> scoreText;
  Handle<GameObject> negativeEffect;  // not read
  std::string scenePathWin;           // not read
  std::string scenePathLose;          // not read
  int hitCounter = 0;
  int winAmmount = 10;                // not read

  void StartGame();
  void IncreaseHitCount();
  void DecreaseHitCount();

  static void Bind(TypeBuilder<StatsScriptIce>& t);

 private:
  void ShowHits();
};

}  // namespace gemar
