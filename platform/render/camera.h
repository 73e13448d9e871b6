// Cameras: field of view, clip planes and the conversions between world,
// viewport (0…1) and screen (pixels, origin bottom-left) points. The main
// camera is the first enabled camera on an active object tagged "MainCamera".
#pragma once

#include "platform/core/math.h"
#include "platform/core/ray.h"
#include "platform/scene/component.h"

namespace gemar {

class World;

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.05f;
  float farClipPlane = 1000;
  Color backgroundColor{0, 0, 0, 1};

  static Camera* main(const World& world);
  // The camera that draws the screen: the main camera, or else the first
  // enabled camera on an active object (a scene may switch its MainCamera off).
  static Camera* drawing(const World& world);

  float aspect() const;
  Vec2 screenSize() const;
  Mat4 projectionMatrix() const;  // left-handed, depth 0…1
  Mat4 worldToCameraMatrix() const;
  // Screen point: x, y in pixels, z = distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Ray ScreenPointToRay(Vec2 screen) const;

  // Joins the world's visibility pass as one of its views, and leaves it.
  void Awake() override;
  void OnDestroy() override;
  static void Bind(TypeBuilder<Camera>& t);

 private:
  bool viewing_ = false;  // in the visibility pass
};

class Light : public Component {
 public:
  Color color{1, 1, 1, 1};
  float intensity = 1;
  static void Bind(TypeBuilder<Light>& t);
};

}  // namespace gemar
