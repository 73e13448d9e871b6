// What the physics tests share: a listener behaviour that writes every contact,
// pointer and visibility notification to a journal ("Ball.TriggerEnter(Gate)")
// and can run a test's action inside a callback, and helpers that build bodies
// and colliders in code.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect/bind.h"
#include "tests/support/test_world.h"

namespace gemar::testing {

class Listener : public Behaviour {
 public:
  std::vector<std::string>* journal = nullptr;
  // Runs inside the callback named (e.g. "TriggerEnter"), once, after it is written down.
  std::string actOn;
  std::function<void()> action;
  Collision last;

  void Note(const std::string& what, const std::string& other = "") {
    if (journal) journal->push_back(gameObject().name + "." + what + (other.empty() ? "" : "(" + other + ")"));
    if (action && what == actOn) {
      auto f = std::move(action);
      action = nullptr;
      f();
    }
  }
  void OnTriggerEnter(Collider& o) override { Note("TriggerEnter", o.gameObject().name); }
  void OnTriggerStay(Collider& o) override { Note("TriggerStay", o.gameObject().name); }
  void OnTriggerExit(Collider& o) override { Note("TriggerExit", o.gameObject().name); }
  void OnCollisionEnter(const Collision& c) override {
    last = c;
    Note("CollisionEnter", c.gameObject().name);
  }
  void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c.gameObject().name); }
  void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.gameObject().name); }
  void OnMouseDown() override { Note("MouseDown"); }
  void OnMouseUp() override { Note("MouseUp"); }
  void OnMouseUpAsButton() override { Note("MouseUpAsButton"); }
  void OnBecameVisible() override { Note("BecameVisible"); }
  void OnBecameInvisible() override { Note("BecameInvisible"); }
  static void Bind(TypeBuilder<Listener>& t) { t.Base<Behaviour>(); }
};

inline const TypeRegistry& PhysicsRegistry() {
  static const TypeRegistry* registry = [] {
    auto* r = new TypeRegistry();
    RegisterAll(*r);
    r->Add<Listener>("Listener");
    return r;
  }();
  return *registry;
}

// A test world at the engine's 50 Hz step, one fixed step per frame.
class PhysicsWorld : public TestWorld {
 public:
  static constexpr float kStep = 0.02f;
  PhysicsWorld() : TestWorld(PhysicsRegistry()) { world.time().fixedDeltaTime = kStep; }

  void Steps(int n = 1) { Step(n, kStep); }
  Physics& physics() { return Physics::Of(world); }

  GameObject* Object(const std::string& name, Vec3 at, GameObject* parent = nullptr) {
    GameObject* o = Make(name, parent);
    o->transform().SetPosition(at);
    return o;
  }
  Listener* Listen(GameObject* o) {
    auto* l = Add<Listener>(o);
    l->journal = &journal;
    return l;
  }
  BoxCollider* Box(GameObject* o, Vec3 size = {1, 1, 1}, bool trigger = false) {
    auto* c = Add<BoxCollider>(o);
    c->size = size;
    c->isTrigger = trigger;
    return c;
  }
  SphereCollider* Sphere(GameObject* o, float radius = 0.5f, bool trigger = false) {
    auto* c = Add<SphereCollider>(o);
    c->radius = radius;
    c->isTrigger = trigger;
    return c;
  }
  Rigidbody* Body(GameObject* o, bool kinematic = false, bool gravity = false) {
    auto* b = Add<Rigidbody>(o);
    b->isKinematic = kinematic;
    b->useGravity = gravity;
    return b;
  }
  // The journal lines that start with `prefix` ("Ball." for one object).
  std::vector<std::string> Of(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& j : journal)
      if (j.rfind(prefix, 0) == 0) out.push_back(j);
    return out;
  }
  std::vector<std::string> journal;
};

}  // namespace gemar::testing
