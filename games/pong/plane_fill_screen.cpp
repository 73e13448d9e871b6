#include "games/pong/plane_fill_screen.h"

#include <cmath>

#include "platform/reflect/bind.h"
#include "platform/render/camera.h"
#include "platform/run/world.h"
#include "platform/scene/transform.h"

namespace gemar {

void PlaneFillScreen::Fill(Transform& plane, const Camera& camera) {
  const Transform& eye = camera.transform();
  float d = camera.nearClipPlane + kDistance;
  Vec3 forward = eye.forward();
  plane.SetPosition(eye.position() + forward * d);
  // The plane's up axis onto the camera's backward direction (its face looks
  // at the camera), with its local X along the camera's right: the wide side
  // of the scale below then lies along the wide side of the view whatever the
  // camera's turn. (The shortest turn of the up axis alone would swing the
  // plane about its normal for a camera that is turned sideways.)
  static const Quat kFaceBack(math::Up(), -math::Forward());
  plane.SetRotation(eye.rotation() * kFaceBack);
  float h = 2 * d * std::tan(glm::radians(camera.fieldOfView) * 0.5f) / kPlaneSize;
  plane.localScale = {camera.aspect() * h, 1, h};
}

void PlaneFillScreen::Update() {
  if (Camera* camera = Camera::main(world())) Fill(transform(), *camera);
}

void PlaneFillScreen::Bind(TypeBuilder<PlaneFillScreen>& t) { t.Base<Behaviour>(); }

}  // namespace gemar
