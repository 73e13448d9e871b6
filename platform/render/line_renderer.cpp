/*
 * Supplies a line's points in world space and binds its settings by name.
 */
#include "platform/render/line_renderer.h"

#include "platform/reflect/bind.h"

namespace gemar {

std::vector<Vec3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions;
  // One walk up the hierarchy for the whole line, not one per point.
  const Mat4 toWorld = transform().localToWorldMatrix();
  std::vector<Vec3> out;
  out.reserve(positions.size());
  // The w of 1 makes the object's position count, not just its rotation and scale.
  for (Vec3 p : positions) out.emplace_back(toWorld * Vec4(p, 1));
  return out;
}

// positionCount goes through SetPositionCount, so setting 5 on a line of 3 points repeats the
// third point twice.
void LineRenderer::Bind(TypeBuilder<LineRenderer>& t) {
  t.Base<Renderer>()
      .Field("positions", &LineRenderer::positions)
      .Property("positionCount", &LineRenderer::positionCount, &LineRenderer::SetPositionCount)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop);
}

}  // namespace gemar
