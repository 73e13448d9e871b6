// Line drawers: a polyline drawn as a ribbon that faces the camera, its width
// and colour blended from the start to the end along its length. Points are
// in world space, or in the object's space when useWorldSpace is off; with
// `loop` on, the last point is joined back to the first.
#pragma once

#include <vector>

#include "platform/render/renderer.h"

namespace gemar {

class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  bool useWorldSpace = true;
  bool loop = false;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPosition(int index, Vec3 position);
  // The points in world space, as drawn.
  std::vector<Vec3> WorldPositions() const;

  static void Bind(TypeBuilder<LineRenderer>& t);
};

}  // namespace gemar
