// The overview camera's input: a drag turns the orbit camera round the Sun
// (smoothed: each frame it turns part of the way toward the dragged angles,
// which are read back from the camera first), the wheel and a pinch move it
// nearer or farther; the body under the pointer gets its orbit line thickened
// and its name floated beside it, and a tap on it opens its close-up.
#pragma once

#include "platform/render/line_renderer.h"
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class World;

// Yaw and pitch read back from a camera, the pitch as −180 … 180.
Vec2 ReadYawPitch(const Transform& t);
// The dragged pitch stays short of straight up and down, where the camera would flip.
inline constexpr double kMaxCameraPitch = 89;
// Both cameras' drag: yaw `x` and pitch `y` read back from the camera `t`, then
// moved by this frame's drag of the pointer (one that began on the interface,
// the speed slider or a button, is no drag of the scene), the pitch clamped.
void DragYawPitch(World& world, const Transform& t, bool& pressOnInterface, double& x, double& y, float xSpeed,
                  float ySpeed);

class InputController : public Behaviour {
 public:
  double x = 30;
  double y = 20;
  bool isRotating = false;
  float xSpeed = 10;
  float ySpeed = 10;
  Quat rotation{1, 0, 0, 0};
  Vec3 position{0, 0, 0};
  float distance = 150;
  float zoomSpeed = 5;
  Handle<LineRenderer> currentSelectedLineRenderer;

  void SetTheCameraPositionBasedOnInput();
  void ObjectInfo();
  bool ZoomLevelReached() const;
  void MobileZoomInOut();

  void Start() override;
  void LateUpdate() override;
  static void Bind(TypeBuilder<InputController>& t);

 private:
  MissingRefs missing_;
  bool pressOnInterface_ = false;  // the pointer went down on the screen's interface, not on the scene
};

}  // namespace gemar
