// The two bounce surfaces of a Pong scene: one fixed in front of the camera,
// one on the gem. A ball that touches either is stopped and sent on at
// 2 units per second whatever its mass: from the gem back to the camera
// surface (scoring the ball's point), from the camera surface to a random
// point of the play area `boundsArea`. Both surfaces carry this behaviour with
// the same two references; each tells from them which one it is.
#pragma once

#include "games/scoring/score_manager.h"
#include "platform/core/bounds.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class BounceSurface : public Behaviour {
 public:
  static constexpr float kBounceSpeed = 2;

  Handle<GameObject> mainCameraSurface;
  Handle<GameObject> imageTargetSurface;
  Handle<ScoreManager> scoreManager;
  Handle<GameObject> boundsArea;  // its collider's world box is the target of returned balls
  Vec3 direction{0, 0, 0};

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  // Each coordinate drawn uniformly between the box's minimum and maximum.
  static Vec3 RandomPointInBounds(const Bounds& bounds);

  static void Bind(TypeBuilder<BounceSurface>& t);

 private:
  MissingRefs missing_;
};

}  // namespace gemar
