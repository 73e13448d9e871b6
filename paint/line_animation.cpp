/*
 * Colours a line's material each frame while `animate` is on, and otherwise leaves it alone.
 * Whoever changes `animate` must call UpdateColor afterwards, which compares it with the state
 * remembered in `pulsing_` to decide whether to restore or save the line's own colour.
 */
#include "paint/line_animation.h"

#include <cmath>

#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "platform/scene/game_object.h"

namespace gemar {

namespace {

constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

}  // namespace

Color LineAnimation::PulseColor(Color toward, double seconds) {
  // Grey at 0 s and fully `toward` at about 0.52 s, where the sine reaches 1. The app clock drives
  // it, so all pulsing lines with the same colour match.
  return math::Lerp(kGrey, toward, static_cast<float>(std::sin(seconds * 3.0)));
}

LineRenderer* LineAnimation::Line() {
  // Looked up again whenever the handle is empty, so UpdateColor also works before Start has run.
  if (!lineDrawer.get()) lineDrawer = gameObject().GetComponent<LineRenderer>();
  return lineDrawer.get();
}

void LineAnimation::Start() { Line(); }

void LineAnimation::Update() {
  if (!animate) return;
  animationColor = PulseColor(lineColor, world().time().time);
  if (LineRenderer* line = Line()) {
    line->material.color = animationColor;
    line->material.SetColor(kGlowColor, animationColor);
  }
}

void LineAnimation::UpdateColor() {
  LineRenderer* line = Line();
  if (!animate) {
    if (line) {
      line->material.color = lineColor;
      line->material.SetColor(kGlowColor, lineColor);
    }
  } else if (!pulsing_ && line) {
    // Saved only on the change from off to on, while the material still has its own colour.
    lineColor = line->material.color;
  }
  pulsing_ = animate;
}

void LineAnimation::Bind(TypeBuilder<LineAnimation>& t) {
  t.Base<Behaviour>()
      .State("lineDrawer", &LineAnimation::lineDrawer)
      .Field("lineColor", &LineAnimation::lineColor)
      .Field("animate", &LineAnimation::animate)
      .State("animationColor", &LineAnimation::animationColor)
      .Op("UpdateColor", &LineAnimation::UpdateColor)
      .Check([](const LineAnimation& c, CheckContext& ctx) {
        if (!c.gameObject().GetComponent<LineRenderer>()) ctx.Problem(c, "the object has no LineRenderer to colour");
      });
}

}  // namespace gemar
