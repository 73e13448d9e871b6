// The hit-area ball: it flies away from the camera, and every trigger contact
// (with anything not named like itself) turns it round: after an even number
// of hits it heads for the camera, after an odd number away from it again.
// Its pushes are small impulses of the process-wide `speed`.
#pragma once

#include "platform/physics/rigidbody.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class PongObject : public Behaviour {
 public:
  static constexpr const char* kHitAreaName = "ImageTargetHitArea";
  static constexpr float kSpread = 0.1f;  // random offset per axis added to the camera's forward axis

  Vec3 direction{0, 0, 0};
  Handle<GameObject> imageTargetRoot;
  static float speed;  // shared by every copy
  int hits = 0;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void InverseDirection();

  static void Bind(TypeBuilder<PongObject>& t);

 private:
  Vec3 AwayFromCamera();
  Rigidbody* Body();
  MissingRefs missing_;
};

}  // namespace gemar
