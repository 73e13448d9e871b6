/*
 * Scrolls by moving the content's rectangle inside the window, and tells the hit test which points
 * the window cuts off.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>

#include "platform/reflect/bind.h"
#include "platform/scene/game_object.h"

namespace gemar {

float ScrollRect::maxScroll() const {
  const RectTransform* c = content.get();
  if (!c) return 0;
  // Content shorter than the window gives 0 and cannot scroll. Content 1500 high in a window 600
  // high gives 900: y runs from -900 at scroll 0 to 0 at the end.
  return std::max(0.0f, c->rect.w - CanvasRectOf(gameObject()).w);
}

void ScrollRect::Layout() {
  RectTransform* c = content.get();
  if (!c) return;
  scroll = std::clamp(scroll, 0.0f, maxScroll());
  // Rectangles are relative to the parent's bottom-left corner: the top edge
  // at the window's top is y = window height − content height.
  c->rect.y = CanvasRectOf(gameObject()).w - c->rect.w + scroll;
}

void ScrollRect::ScrollBy(float canvasDy) {
  scroll += canvasDy;
  Layout();
}

bool ClippedByScrollRect(const GameObject& obj, Vec2 p) {
  // Starts at the parent, so a scroll window does not clip its own graphic; with nested windows,
  // the point must lie inside each enabled one.
  for (const Transform* t = obj.transform().parent(); t; t = t->parent()) {
    const GameObject& o = t->gameObject();
    if (auto* s = o.GetComponent<ScrollRect>(); s && s->enabled()) {
      Vec4 r = CanvasRectOf(o);
      if (p.x < r.x || p.x > r.x + r.z || p.y < r.y || p.y > r.y + r.w) return true;
    }
    if (o.GetComponent<Canvas>()) break;
  }
  return false;
}

void ScrollRect::Bind(TypeBuilder<ScrollRect>& t) {
  t.Field("content", &ScrollRect::content)
      .Field("scroll", &ScrollRect::scroll)
      .Op("ScrollBy", &ScrollRect::ScrollBy);
}

}  // namespace gemar
