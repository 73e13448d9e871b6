/*
 * Computes the points of an orbit line once, in Awake, and stores them in the LineRenderer beside
 * it. FollowOrbit later reads those points in its Start as the path to travel.
 */
#include "solar/ellipse_line_renderer.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/reflect/bind.h"
#include "platform/scene/game_object.h"

namespace gemar {

void EllipseLineRenderer::Awake() {
  line = gameObject().GetComponent<LineRenderer>();
  if (!line) return missing_.Report(*this, "line", "has no LineRenderer on its object");
  CreatePoints();
}

// Needs `line` to be set, which Awake checks first.
void EllipseLineRenderer::CreatePoints() {
  LineRenderer& l = *line.get();
  l.useWorldSpace = false;
  l.loop = false;
  if (segments < 1) {
    l.positions.clear();
    return missing_.Report(*this, "segments", "is below 1; the line has no points");
  }
  // The loop flag is off, so one point more than there are segments is needed to close the curve.
  l.positions.assign(static_cast<size_t>(segments) + 1, Vec3(0));
  // The radius scales the angle inside the sine and cosine, as the orbit
  // objects were authored: with radii 1 the points lie on the unit circle.
  float angle = 20;
  for (int i = 0; i <= segments; ++i) {
    // The factor 0.017453292 turns degrees into radians. With radii 1 the first point, at 20
    // degrees, is about (0.342, 0.940).
    float x = std::sin(angle * 0.017453292f * xRadius);
    float y = std::cos(angle * 0.017453292f * yRadius);
    l.positions[static_cast<size_t>(i)] = {x, y, 0};
    // Four segments give 20, 110, 200, 290 and 380 degrees; with radii 1 the last point falls on
    // the first.
    angle += 360.0f / static_cast<float>(segments);
  }
}

void EllipseLineRenderer::Bind(TypeBuilder<EllipseLineRenderer>& t) {
  t.Base<Behaviour>()
      .Field("segments", &EllipseLineRenderer::segments)
      .Field("xRadius", &EllipseLineRenderer::xRadius)
      .Field("yRadius", &EllipseLineRenderer::yRadius)
      .State("line", &EllipseLineRenderer::line)
      .Check([](const EllipseLineRenderer& e, CheckContext& ctx) {
        if (e.segments < 1) ctx.Problem(e, fmt::format("segments {} is below 1: the orbit line gets no points", e.segments));
        if (!e.gameObject().GetComponent<LineRenderer>()) ctx.Problem(e, "its object has no LineRenderer to write points to");
      });
}

}  // namespace gemar
