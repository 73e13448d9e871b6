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
  // Keeps the first `count` points; new ones repeat the last point (the origin
  // for an empty line) until they are set. A negative count empties the line.
  // Inline, with SetPosition: a line painted a point at a time grows through
  // them once per point.
  void SetPositionCount(int count) {
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    const Vec3 fill = positions.empty() ? Vec3(0) : positions.back();
    if (n == positions.size() + 1) positions.push_back(fill);
    else positions.resize(n, fill);
  }
  // Sets one point; an index past the end grows the line to it (the new points
  // take this one's value), a negative one is ignored.
  void SetPosition(int index, Vec3 position) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= positions.size()) positions.resize(static_cast<size_t>(index) + 1, position);
    positions[static_cast<size_t>(index)] = position;
  }
  // The points in world space, as drawn.
  std::vector<Vec3> WorldPositions() const;

  static void Bind(TypeBuilder<LineRenderer>& t);
};

}  // namespace gemar
