#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/run/world.h"
#include "platform/ui/button.h"

namespace gemar {

namespace {
bool Inside(Vec4 r, Vec2 p) { return p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w; }
}  // namespace

Vec2 EventSystem::CanvasToScreen(Vec2 c) const {
  const auto& o = world_.options();
  return {c.x * o.screenWidth / Canvas::kWidth, c.y * o.screenHeight / Canvas::kHeight};
}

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
      if (!g->raycastTarget || !g->isActiveAndEnabled() || CanvasOf(g->gameObject()) != canvas) continue;
      if (!Inside(CanvasRectOf(g->gameObject()), p)) continue;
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

void EventSystem::Process() {
  Input& in = world_.input();
  if (in.GetMouseButtonDown(0)) {
    if (Button* old = pressed_.get()) old->pressed_ = false;
    pressed_ = ButtonAt(in.mousePosition());
    if (Button* b = pressed_.get()) {
      b->pressed_ = true;
      selected_ = &b->gameObject();
    } else {
      selected_ = nullptr;
    }
  }
  if (in.GetMouseButtonUp(0)) {
    Button* b = pressed_.get();
    pressed_ = nullptr;
    if (b) {
      b->pressed_ = false;
      if (ButtonAt(in.mousePosition()) == b) b->Press();
    }
  }
}

}  // namespace gemar
