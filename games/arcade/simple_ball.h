// A ball of the dragon game. It flies off along its forward axis when it
// appears and scores (or, negative, costs) its value on every touch; a positive
// ball that drifts more than 20 units from the camera unscored costs a life.
// The dragon's head stops it and shrinks it away (Shrink).
#pragma once

#include "games/scoring/ball_type.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class Animator;
class Rigidbody;
class ScoreManager;

class SimpleBall : public Behaviour {
 public:
  static constexpr float kLostDistance = 20;
  static constexpr float kShrinkRate = 0.5f;  // of the size per second

  BallType ballType = BallType::positive;
  Handle<Rigidbody> rb;
  Handle<ScoreManager> scoreManager;
  Handle<GameObject> spawnEffect;
  Handle<GameObject> hitEffect;
  Handle<GameObject> missEffect;  // not read
  bool triggerDestroy = false;
  bool triggerHide = false;
  int value = 1;
  int destroyDelay = 0;
  Handle<Animator> animator;
  bool loosingLive = false;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void Stop();
  // Shrinks the ball to nothing in about 2 s, then destroys it; ends quietly
  // when the ball went first.
  Routine Shrink();

  static void Bind(TypeBuilder<SimpleBall>& t);

 private:
  bool scored_ = false;
  MissingRefs missing_;
};

}  // namespace gemar
