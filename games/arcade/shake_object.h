// Shakes an object about its rest position for a while: every late step it is
// put at a random point up to `shakeAmount` from where it rests, until
// `shakeDuration` has run down. With `shakeScreen` the camera's video
// background (the object "BackgroundPlane" under the main camera) is shaken
// instead. Disabling the shaker puts the object back at rest and rearms the
// full duration for the next enabling.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

namespace gemar {

class ShakeObject : public Behaviour {
 public:
  static constexpr const char* kBackgroundPlane = "BackgroundPlane";

  Handle<GameObject> objectToShake;
  float shakeDuration = 0;
  float shakeAmount = 0.7f;
  float decreaseFactor = 1;
  float originalShakeDiration = 0;
  Vec3 originalPos{0, 0, 0};
  bool shakeScreen = false;

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

  // The video background plane under the main camera, or nullptr.
  static GameObject* FindBackgroundPlane(World& world);

  static void Bind(TypeBuilder<ShakeObject>& t);
};

}  // namespace gemar
