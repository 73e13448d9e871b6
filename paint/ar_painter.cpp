/*
 * Draws lines behind a moving marker by adding points to a line renderer in the physics step.
 * Finding the marker turns `paint` on and makes a copy of the template, which becomes
 * `lineDrawer`; losing it turns `paint` off, and the points stay as they are. Colour and width are
 * read only when a line is created, so changing them later affects the next line. The painter
 * keeps handles to its copies so that it can destroy them.
 */
#include "paint/ar_painter.h"

#include "paint/line_animation.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

constexpr float kMinStep = 0.05f;  // fractions of the marker's size
constexpr float kMaxStep = 0.2f;
constexpr float kWidth = 0.05f;

}  // namespace

// Sets colour and width to blue and 1 whatever the scene has loaded into them. The size is read
// once, so scaling the marker later changes neither thresholds nor widths.
void ARPainter::Start() {
  MarkerEventHandler::Start();
  size = transform().localScale.x;
  lineColor = Color(0, 0, 1, 1);
  lineWidth = 1;
}

void ARPainter::FixedUpdate() {
  if (!paint) return;
  const Vec3 now = transform().position();
  // The distance in x and y, compared squared: the same test without a root.
  const Vec2 step = Vec2(lastPosition) - Vec2(currentPosition);
  // With a size of 2 the bounds are 0.1 and 0.4, so the squared distance must lie between 0.01 and
  // 0.16.
  const float d2 = glm::dot(step, step), lo = kMinStep * size, hi = kMaxStep * size;
  if (d2 > lo * lo && d2 < hi * hi) {
    // Moves only when a step is accepted, so small moves add up until they pass the lower bound.
    lastPosition = now;
    if (LineRenderer* line = lineDrawer.get()) {
      const int n = line->positionCount();
      line->SetPositionCount(n + 1);
      line->SetPosition(n, now);
    }
  }
  // Stored last: the test above compares the last point with the position of the previous painting
  // step, not with `now`.
  currentPosition = now;
}

void ARPainter::OnMarkerFound() {
  // The new line measures from where the marker is found, not from the end of the line before.
  lastPosition = transform().position();
  paint = true;
  CreateNewLine();
  MarkerEventHandler::OnMarkerFound();
}

void ARPainter::OnMarkerLost() {
  paint = false;
  world().log().Format("{}", paint);
  MarkerEventHandler::OnMarkerLost();
}

void ARPainter::CreateNewLine() {
  const GameObject* model = lineTemplate.get();
  if (!model || !model->GetComponent<LineRenderer>()) {
    world().log().Format("ARPainter \"{}\": lineTemplate {}: no new line", gameObject().Path(),
                         model ? "\"" + model->name + "\" has no LineRenderer" : std::string("is not set"));
    return;
  }
  GameObject* copy = world().Instantiate(*model);
  if (!copy) return;
  lines_.emplace_back(copy);
  // Drops handles whose line was destroyed elsewhere, so the list does not fill up with dead
  // entries.
  std::erase_if(lines_, [](const Handle<GameObject>& h) { return !h; });
  LineRenderer* line = copy->GetComponent<LineRenderer>();
  lineDrawer = line;
  // The copy brings the template's points along; a new line starts empty.
  line->SetPositionCount(0);
  line->endColor = lineColor;
  line->startColor = lineColor;
  line->material.SetColor(kGlowColor, lineColor);
  // With a size of 2 and a `lineWidth` of 1 the line is 2 * 0.05 = 0.1 wide.
  line->endWidth = size * (lineWidth * kWidth);
  line->startWidth = size * (lineWidth * kWidth);
  // A pulsing line takes its colour from the animation, so the animation needs the same colour as
  // the material.
  if (LineAnimation* anim = copy->GetComponent<LineAnimation>()) anim->lineColor = lineColor;
}

void ARPainter::DestroyLines() {
  for (auto& line : lines_)
    if (GameObject* obj = line.get()) world().Destroy(obj);
  lines_.clear();
  // With no current line, FixedUpdate adds no points until CreateNewLine runs again.
  lineDrawer = nullptr;
}

void ARPainter::Bind(TypeBuilder<ARPainter>& t) {
  t.Base<MarkerEventHandler>()
      .Required("lineTemplate", &ARPainter::lineTemplate)
      .Field("paint", &ARPainter::paint)
      .State("currentPosition", &ARPainter::currentPosition)
      .State("lastPosition", &ARPainter::lastPosition)
      .Field("lineDrawer", &ARPainter::lineDrawer)
      .Field("size", &ARPainter::size)
      .Field("lineWidth", &ARPainter::lineWidth)
      .Field("lineColor", &ARPainter::lineColor)
      .State("lines", &ARPainter::lines_)
      .Op("CreateNewLine", &ARPainter::CreateNewLine)
      .Check([](const ARPainter& c, CheckContext& ctx) {
        if (const GameObject* model = c.lineTemplate.get(); model && !model->GetComponent<LineRenderer>())
          ctx.Problem(c, "lineTemplate: \"" + model->name + "\" has no LineRenderer");
      });
}

}  // namespace gemar
