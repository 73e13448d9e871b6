// Projectors: a material's texture and colour cast along the object's forward
// axis onto the meshes inside its frustum (perspective by fieldOfView and
// aspectRatio, or orthographic by orthographicSize, between the clip planes).
#pragma once

#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace gemar {

class Projector : public Component {
 public:
  Material material;
  float fieldOfView = 60;  // vertical, degrees
  float aspectRatio = 1;
  float nearClipPlane = 0.1f;
  float farClipPlane = 100;
  bool orthographic = false;
  float orthographicSize = 10;  // half the height, when orthographic

  // World point → projector clip space (inside when x, y, z are within -1…1, w > 0).
  Mat4 viewProjectionMatrix() const;
  static void Bind(TypeBuilder<Projector>& t);
};

}  // namespace gemar
