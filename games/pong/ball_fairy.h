// The fairy ball: thrown from the camera along its forward axis (with a random
// spread), it is caught by the first trigger it touches other than an
// "OutOfBounds" volume: it stops where it is, scores a point and gives the
// game clock 5 s. An uncaught fairy expires after 15 s with its effect; a
// caught one stays, and later contacts no longer count.
#pragma once

#include "games/scoring/score_manager.h"
#include "games/scoring/timer.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class BallFairy : public Behaviour {
 public:
  static constexpr const char* kOutOfBounds = "OutOfBounds";
  static constexpr float kThrow = 50;        // acceleration of the one throwing step
  static constexpr float kLifetime = 15;     // seconds before an uncaught fairy expires
  static constexpr float kAddedTime = 5;     // seconds on the clock per catch

  Handle<GameObject> effectTemplate;
  Handle<GameObject> negativeEffectTemplate;
  Vec3 direction{0, 0, 0};
  Handle<ScoreManager> scoreManager;
  bool catched = false;  // the scenes and dumps know the field by this spelling
  Handle<Timer> timer;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void DestroyBall();
  // Loads the scene named "99 - Score"; for scenes to bind.
  void LoadScoreScene();

  static void Bind(TypeBuilder<BallFairy>& t);

 private:
  MissingRefs missing_;
};

}  // namespace gemar
