// The close-up camera's input: the main camera circles the selected body at
// ConfigManager's `distance`; a drag turns it (smoothed by a normalised blend
// toward the dragged angles, read back from the camera each frame), the wheel
// and a pinch zoom within the body's bounds (nearer on a pinch, unlike the
// overview).
#pragma once

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class DetailedCameraInputController : public Behaviour {
 public:
  float xSpeed = 40;
  float ySpeed = 40;
  double x = 80;
  double y = 50;
  Quat rotation{1, 0, 0, 0};
  Vec3 position{0, 0, 0};
  bool isRotating = false;
  float distance = 0;

  void SetPosition();
  void ZoomInOut(float scrollSpeed);
  void MobileZoomInOut();

  void Start() override;
  void LateUpdate() override;
  static void Bind(TypeBuilder<DetailedCameraInputController>& t);

 private:
  MissingRefs missing_;
  bool pressOnInterface_ = false;
};

}  // namespace gemar
