// The random screen spawner of the dragon game: on a timer (while `autoSpawn`)
// or when asked (SpawnRandom), one second later it places a copy of its
// template at a random point of the screen, as its child, and 1 or 2 s after
// that a copy of its secondary template; with `shrink`, every fifth spawn is
// made smaller, a little more each time. The win check turns it off. It lives
// here so that ScoreWin can hold it without including a game family.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class ScreenRandomSpawner : public Behaviour {
 public:
  static constexpr float kSpawnDelay = 1;
  static constexpr float kScreenShare = 0.8f;    // of the screen's width and height
  static constexpr float kDepthInNearClips = 50;
  static constexpr int kShrinkEvery = 5;
  static constexpr float kShrinkStep = 5;        // percent
  static constexpr float kSmallestScale = 5;     // percent: never shrinks below this

  Handle<GameObject> templateObject;
  Handle<GameObject> secondaryTemplate;  // optional
  bool shrink = false;
  float scale = 100;
  int counter = 0;
  bool autoSpawn = false;
  int repeatTime = 1;
  float timer = 1;

  void Start() override;
  void Update() override;
  void StartSpawn();
  void StopSpawn();
  void SpawnRandom();
  Routine SpawnDelayed();

  static void Bind(TypeBuilder<ScreenRandomSpawner>& t);

 private:
  GameObject* SpawnAtRandomPoint(const Handle<GameObject>& model, const char* field);
  MissingRefs missing_;
};

}  // namespace gemar
