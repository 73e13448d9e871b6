/*
 * Converts points between world, viewport and screen space, picks the camera to draw with, and
 * enters cameras into the world's visibility system. Screen conversions are viewport conversions
 * scaled by the screen size from the world's options, and z stays the distance along the camera's
 * forward axis throughout. Matrices are computed afresh from the transform and the public fields
 * on each call, so changes to those take effect at once.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/reflect/bind.h"
#include "platform/render/visibility.h"
#include "platform/run/world.h"

namespace gemar {

void Camera::Awake() {
  world().System<Visibility>().Add(*this);
  viewing_ = true;
}
void Camera::OnDestroy() {
  // The flag keeps a camera that never joined in Awake, or has already left, from being removed.
  if (viewing_) world().System<Visibility>().Remove(*this);
  viewing_ = false;
}

Camera* Camera::main(const World& world) {
  for (Camera* c : world.FindObjectsOfType<Camera>())
    if (c->enabled() && c->gameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

Camera* Camera::drawing(const World& world) {
  if (Camera* c = main(world)) return c;
  for (Camera* c : world.FindObjectsOfType<Camera>())
    if (c->enabled()) return c;
  return nullptr;
}

Vec2 Camera::screenSize() const {
  const auto& o = world().options();
  return {static_cast<float>(o.screenWidth), static_cast<float>(o.screenHeight)};
}

float Camera::aspect() const {
  Vec2 s = screenSize();
  // 1920 by 1080 gives about 1.78; a screen of zero height gives 1 instead of a division by zero.
  return s.y > 0 ? s.x / s.y : 1;
}

Mat4 Camera::projectionMatrix() const {
  return glm::perspectiveLH_ZO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Mat4 Camera::worldToCameraMatrix() const {
  // Scale is fixed at 1 so that a scaled object does not distort distances in view space.
  return glm::inverse(math::TRS(transform().position(), transform().rotation(), Vec3(1)));
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 local = Vec3(worldToCameraMatrix() * Vec4(world, 1));
  Vec4 clip = projectionMatrix() * Vec4(local, 1);
  // Here clip.w equals local.z, so a point level with the camera has no projection and is reported
  // at the centre of the view.
  if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, local.z};
  return {(clip.x / clip.w + 1) / 2, (clip.y / clip.w + 1) / 2, local.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  // Half the view's height at depth z: with a 60 degree field of view and z = 10, h is about 5.77,
  // so v.y = 1 lands 5.77 above the axis.
  float h = std::tan(glm::radians(fieldOfView) / 2) * v.z;
  float w = h * aspect();
  Vec3 local{(v.x * 2 - 1) * w, (v.y * 2 - 1) * h, v.z};
  return transform().position() + transform().rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  Vec2 s = screenSize();
  return {v.x * s.x, v.y * s.y, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 s = screenSize();
  return ViewportToWorldPoint({screen.x / s.x, screen.y / s.y, screen.z});
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  // The ray starts on the near plane, not at the camera, and the near distance must be nonzero for
  // the direction to exist.
  Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  Vec3 dir = glm::normalize(nearPoint - transform().position());
  return {nearPoint, dir};
}

void Camera::Bind(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("backgroundColor", &Camera::backgroundColor);
}

void Light::Bind(TypeBuilder<Light>& t) { t.Field("color", &Light::color).Field("intensity", &Light::intensity); }

}  // namespace gemar
