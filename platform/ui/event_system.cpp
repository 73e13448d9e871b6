/*
 * Turns pointer button 0 into clicks, drags and selection. Process calls Press on the way down,
 * follows a held slider or scroll window, and calls Release on the way up. Press records its
 * target in one of several handles, and Release tests the screen again before it clicks that
 * target. Hit-testing finds the topmost graphic and then climbs its parents to a control, stopping
 * at the canvas. Pointer positions arrive in screen pixels and are converted to canvas units
 * before they meet any rectangle.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/run/world.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace gemar {

Vec2 EventSystem::CanvasToScreen(Vec2 c) const {
  const auto& o = world_.options();
  return {c.x * o.screenWidth / Canvas::kWidth, c.y * o.screenHeight / Canvas::kHeight};
}

// Each axis is stretched on its own: on a 540 x 960 screen, pixel (270, 480) is canvas point (540,
// 960).
Vec2 EventSystem::ScreenToCanvas(Vec2 s) const {
  const auto& o = world_.options();
  return {s.x * Canvas::kWidth / o.screenWidth, s.y * Canvas::kHeight / o.screenHeight};
}

Graphic* EventSystem::RaycastTop(Vec2 screen) const {
  Vec2 p = ScreenToCanvas(screen);
  Graphic* best = nullptr;
  int bestOrder = 0;
  // Canvases in scene order; within one, later objects draw over earlier ones.
  for (Canvas* canvas : world_.FindObjectsOfType<Canvas>()) {
    if (!canvas->isActiveAndEnabled() || CanvasOf(canvas->gameObject()) != canvas) continue;
    for (Graphic* g : canvas->gameObject().GetComponentsInChildren<Graphic>()) {
      // Graphics under a nested canvas are skipped here and tested in that canvas's own turn, so
      // its sortingOrder counts rather than the outer one's.
      if (!g->raycastTarget || !g->isActiveAndEnabled() || CanvasOf(g->gameObject()) != canvas) continue;
      if (!math::RectContains(CanvasRectOf(g->gameObject()), p) || ClippedByScrollRect(g->gameObject(), p)) continue;
      // The >= lets a later hit replace an earlier one of equal order, while a lower order cannot
      // displace it. Testing best first lets a canvas with a negative order win when nothing else
      // was hit.
      if (!best || canvas->sortingOrder >= bestOrder) {
        best = g;
        bestOrder = canvas->sortingOrder;
      }
    }
  }
  return best;
}

Button* EventSystem::ButtonAt(Vec2 screen) const {
  Graphic* g = RaycastTop(screen);
  for (Transform* t = g ? &g->transform() : nullptr; t; t = t->parent()) {
    // A non-interactable button ends the search with nullptr, so a press on it does not fall
    // through to a button further up. A disabled one is passed over.
    if (auto* b = t->gameObject().GetComponent<Button>(); b && b->isActiveAndEnabled()) return b->interactable ? b : nullptr;
    if (t->gameObject().GetComponent<Canvas>()) break;
  }
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject() const { return RaycastTop(world_.input().mousePosition()) != nullptr; }

std::optional<Vec2> EventSystem::ScreenCenterOf(const GameObject& obj) const {
  if (!CanvasOf(obj)) return std::nullopt;
  Vec4 r = CanvasRectOf(obj);
  return CanvasToScreen({r.x + r.z / 2, r.y + r.w / 2});
}

// The order of these tests decides between controls on the same object. Across objects the nearest
// wins, so a button inside a scroll window takes the press and the window does not drag.
Component* EventSystem::ControlAt(Vec2 screen) const {
  Graphic* g = RaycastTop(screen);
  for (Transform* t = g ? &g->transform() : nullptr; t; t = t->parent()) {
    GameObject& o = t->gameObject();
    if (auto* b = o.GetComponent<Button>(); b && b->isActiveAndEnabled()) return b->interactable ? b : nullptr;
    if (auto* x = o.GetComponent<Toggle>(); x && x->isActiveAndEnabled()) return x->interactable ? x : nullptr;
    if (auto* d = o.GetComponent<Dropdown>(); d && d->isActiveAndEnabled()) return d->interactable ? d : nullptr;
    if (auto* s = o.GetComponent<Slider>(); s && s->isActiveAndEnabled()) return s->interactable ? s : nullptr;
    if (auto* s = o.GetComponent<ScrollRect>(); s && s->isActiveAndEnabled()) return s;
    if (o.GetComponent<Canvas>()) break;
  }
  return nullptr;
}

Dropdown* EventSystem::OpenDropdown() const {
  for (Dropdown* d : world_.FindObjectsOfType<Dropdown>())
    if (d->expanded() && d->isActiveAndEnabled()) return d;
  return nullptr;
}

void EventSystem::Press(Vec2 screen) {
  // Drops whatever an earlier press left behind, so a press that never saw its release cannot
  // click later.
  if (Button* old = pressed_.get()) old->pressed_ = false;
  pressed_ = nullptr;
  pressedControl_ = nullptr;
  dragged_ = nullptr;
  scrolled_ = nullptr;
  listPressed_ = nullptr;
  listItemPressed_ = -1;
  // An open list is asked before any raycast, since it may cover other widgets. The press ends
  // here either way and leaves the selection as it was.
  if (Dropdown* open = OpenDropdown()) {
    int item = open->ItemAt(ScreenToCanvas(screen));
    if (item >= 0) {
      listPressed_ = open;
      listItemPressed_ = item;
    } else {
      open->Hide();  // the press is spent on closing the list
    }
    return;
  }
  Component* control = ControlAt(screen);
  // A press that reaches no control clears the selection.
  selected_ = control ? &control->gameObject() : nullptr;
  if (auto* b = dynamic_cast<Button*>(control)) {
    pressed_ = b;
    b->pressed_ = true;
  } else if (auto* s = dynamic_cast<Slider*>(control)) {
    dragged_ = s;
    // The slider jumps to the pressed point at once, without waiting for a drag.
    s->SetValue(s->ValueAt(ScreenToCanvas(screen)));
  } else if (auto* sr = dynamic_cast<ScrollRect*>(control)) {
    scrolled_ = sr;
    scrollFrom_ = ScreenToCanvas(screen);
  } else if (control) {
    pressedControl_ = control;
  }
}

void EventSystem::Release(Vec2 screen) {
  // Takes the value at the release point, the last position of the drag.
  if (Slider* s = dragged_.get(); s && s->interactable && s->isActiveAndEnabled())
    s->SetValue(s->ValueAt(ScreenToCanvas(screen)));
  dragged_ = nullptr;
  if (Dropdown* d = listPressed_.get()) {
    // The item is copied and the press state cleared before Choose, because Choose runs listeners.
    int item = listItemPressed_;
    listPressed_ = nullptr;
    listItemPressed_ = -1;
    // Releasing on a different item, or off the list, closes it without choosing.
    if (d->expanded() && d->ItemAt(ScreenToCanvas(screen)) == item) d->Choose(item);
    else d->Hide();
  }
  if (Button* b = pressed_.get()) {
    pressed_ = nullptr;
    b->pressed_ = false;
    // Testing the point again means that sliding off the button before letting go cancels the
    // click. pressed_ is already false when the listeners run.
    if (ButtonAt(screen) == b) b->Press();
  }
  if (Component* c = pressedControl_.get()) {
    pressedControl_ = nullptr;
    if (ControlAt(screen) != c) return;
    if (auto* t = dynamic_cast<Toggle*>(c)) t->Click();
    else if (auto* d = dynamic_cast<Dropdown*>(c)) d->Click();
  }
}

void EventSystem::Process() {
  Input& in = world_.input();
  if (in.GetMouseButtonDown(0)) Press(in.mousePosition());
  if (Slider* s = dragged_.get(); s && in.GetMouseButton(0)) {
    if (s->interactable && s->isActiveAndEnabled()) s->SetValue(s->ValueAt(ScreenToCanvas(in.mousePosition())));
    else dragged_ = nullptr;
  }
  if (ScrollRect* sr = scrolled_.get(); sr && in.GetMouseButton(0)) {
    Vec2 now = ScreenToCanvas(in.mousePosition());
    // Scrolls by the movement since the last frame, in canvas units: 10 pixels up on a screen 960
    // high is 20 units.
    if (sr->isActiveAndEnabled()) sr->ScrollBy(now.y - scrollFrom_.y);
    // Moves on even while the window is inactive, so the content does not jump when it becomes
    // active again.
    scrollFrom_ = now;
  }
  if (in.GetMouseButtonUp(0)) {
    scrolled_ = nullptr;
    Release(in.mousePosition());
  }
}

}  // namespace gemar
