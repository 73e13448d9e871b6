// Pointer presses on colliders: the primary button's press and release are cast
// from the main camera, and the collider hit hears OnMouseDown, then
// OnMouseUp and, released over the same collider, OnMouseUpAsButton.
#include "platform/input/input.h"
#include "platform/physics/physics_state.h"
#include "platform/render/camera.h"

namespace gemar {

void Physics::State::CallOn(GameObject& obj, void (Component::*fn)()) {
  if (!Reachable(obj)) return;
  size_t base = targets.size();
  for (auto& c : obj.components()) targets.emplace_back(c.get());
  for (size_t k = base; k < targets.size(); ++k)
    if (Component* c = targets[k].get(); c && Reachable(c->gameObject())) (c->*fn)();
  targets.resize(base);
}

Collider* Physics::State::PointerHit(Vec2 screen, Physics& physics) {
  Camera* cam = Camera::main(world);
  if (!cam) return nullptr;
  RaycastHit hit;
  if (!physics.Raycast(cam->ScreenPointToRay(screen), hit)) return nullptr;
  return hit.collider;
}

void Physics::State::Pointer(Physics& physics) {
  Input& in = world.input();
  if (in.GetMouseButtonDown(0)) {
    pressed = nullptr;
    if (Collider* c = PointerHit(in.mousePosition(), physics)) {
      pressed = c;
      CallOn(c->gameObject(), &Component::OnMouseDown);
    }
  }
  if (in.GetMouseButtonUp(0) && pressed.assigned()) {
    Collider* c = pressed.get();
    pressed = nullptr;
    if (!c) return;
    Handle<Collider> keep(c);
    GameObject& obj = c->gameObject();
    CallOn(obj, &Component::OnMouseUp);
    if (keep && PointerHit(in.mousePosition(), physics) == c) CallOn(obj, &Component::OnMouseUpAsButton);
  }
}

}  // namespace gemar
