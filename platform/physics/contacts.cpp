// Contacts: touching pairs collected from Bullet's manifolds after each step are
// compared with the last step's to send enter / stay / exit in sequence order; a
// collider leaving ends its pairs at once, queued while a callback runs.
#include <algorithm>

#include "platform/core/trace.h"
#include "platform/physics/physics_state.h"

namespace gemar {

namespace {
// A manifold point counts as touching when the shapes are at most this far
// apart: Bullet's contact threshold, where its solver starts to act on the pair,
// so that enter comes in the step that meets the approach speed.
constexpr btScalar kTouchDistance = 0.02f;
}  // namespace

void Physics::State::Collect() {
  current.clear();
  int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    // A manifold is one pair of shapes: its first touching point stands for it.
    int points = m->getNumContacts(), j = 0;
    while (j < points && m->getContactPoint(j).getDistance() > kTouchDistance) ++j;
    if (j == points) continue;
    const btManifoldPoint& p = m->getContactPoint(j);
    ColliderEntry* e0 = EntryOf(m->getBody0(), p.m_index0);
    ColliderEntry* e1 = EntryOf(m->getBody1(), p.m_index1);
    if (!e0 || !e1 || e0 == e1) continue;
    PairRec r;
    Vec3 n01 = FromBt(p.m_normalWorldOnB);  // from body1 towards body0
    Vec3 point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
    bool swap = e1->seq < e0->seq;
    r.a = swap ? e1 : e0;
    r.b = swap ? e0 : e1;
    if (!Meets(*r.a, *r.b, r.a->trigger || r.b->trigger)) continue;
    r.normal = swap ? -n01 : n01;
    r.point = point;
    r.trigger = r.a->trigger || r.b->trigger;
    r.relativeVelocity = VelocityOf(*r.b) - VelocityOf(*r.a);
    r.key = PairRec::KeyOf(r.a->seq, r.b->seq);
    r.order = static_cast<uint32_t>(current.size());
    current.push_back(r);
  }
  // Two shapes of one pair of colliders (a compound's children) give two
  // manifolds: the first collected stays.
  std::sort(current.begin(), current.end());
  current.erase(std::unique(current.begin(), current.end(), [](const PairRec& x, const PairRec& y) { return x.key == y.key; }),
                current.end());
}

// The pair rule, checked once more on what Bullet found.
bool Physics::State::Meets(const ColliderEntry& a, const ColliderEntry& b, bool trigger) {
  if (!a.body && !b.body) return false;
  if (a.body == b.body) return false;
  if (trigger) return true;
  bool dynA = a.body && !a.body->kinematic, dynB = b.body && !b.body->kinematic;
  return dynA || dynB;
}

void Physics::State::Dispatch() {
  events.clear();
  size_t i = 0, j = 0;
  while (i < touching.size() || j < current.size()) {
    ContactEvent ev;
    if (j == current.size() || (i < touching.size() && KeyLess(touching[i], current[j]))) {
      ev.pair = touching[i++];
      ev.type = EventType::Exit;
    } else if (i == touching.size() || KeyLess(current[j], touching[i])) {
      ev.pair = current[j++];
      ev.type = EventType::Enter;
    } else {
      ev.pair = current[j++];
      ++i;
      ev.type = EventType::Stay;
    }
    events.push_back(ev);
  }
  touching.swap(current);
  dispatching = true;
  ++depth;
  for (cursor = 0; cursor < events.size(); ++cursor) {
    ContactEvent& ev = events[cursor];
    if (ev.cancelled || ev.pair.a->removed || ev.pair.b->removed) continue;
    Trace(ev);
    deliveringB = false;
    DeliverSide(ev, *ev.pair.a, *ev.pair.b, false);
    deliveringB = true;
    DeliverSide(ev, *ev.pair.b, *ev.pair.a, true);
    if (!afterCurrent.empty()) {
      queue.insert(queue.end(), afterCurrent.begin(), afterCurrent.end());
      afterCurrent.clear();
      Flush();
    }
  }
  dispatching = false;
  --depth;
  Flush();
  events.clear();
  FreeGraveyard();
}

void Physics::State::Trace(const ContactEvent& ev) {
  if (ev.type == EventType::Stay) return;
  const char* name = ev.pair.trigger ? (ev.type == EventType::Enter ? "trigger_enter" : "trigger_exit")
                                     : (ev.type == EventType::Enter ? "collision_enter" : "collision_exit");
  world.trace().Add("contact", {{"event", std::string(name)},
                                {"a", ev.pair.a->collider->gameObject().Path()},
                                {"b", ev.pair.b->collider->gameObject().Path()}});
}

void Physics::State::Deliver(const ContactEvent& ev) {
  Trace(ev);
  DeliverSide(ev, *ev.pair.a, *ev.pair.b, false);
  if (!ev.onlyA) DeliverSide(ev, *ev.pair.b, *ev.pair.a, true);
}

// One side of a pair: its collider's object and, when different, its body's object.
void Physics::State::DeliverSide(const ContactEvent& ev, ColliderEntry& self, ColliderEntry& other, bool sideB) {
  GameObject& own = self.collider->gameObject();
  if (!ev.removal && !ev.finishing && (ev.pair.a->removed || ev.pair.b->removed)) return;
  // A collider leaving the world tells its own side only what is still active;
  // so does an enter finishing after one of its colliders left.
  bool leaving = (ev.removal && self.removed) || ev.finishing;
  Rigidbody* body = self.bodyHandle.get();
  Rigidbody* otherBody = other.bodyHandle.get();
  Collision col;
  if (!ev.pair.trigger) {
    col.collider = other.collider;
    col.rigidbody = otherBody;
    col.relativeVelocity = sideB ? -ev.pair.relativeVelocity : ev.pair.relativeVelocity;
    col.point = ev.pair.point;
    col.normal = sideB ? -ev.pair.normal : ev.pair.normal;
  }
  if (!leaving || own.activeInHierarchy()) CallAll(own, ev, other, col);
  if (body && !SameObject(body->gameObject(), own) && (!leaving || body->gameObject().activeInHierarchy()))
    CallAll(body->gameObject(), ev, other, col);
}

namespace {
unsigned HandlerOf(const ContactEvent& ev) {
  switch (ev.type) {
    case EventType::Enter: return ev.pair.trigger ? kOnTriggerEnter : kOnCollisionEnter;
    case EventType::Stay: return ev.pair.trigger ? kOnTriggerStay : kOnCollisionStay;
    case EventType::Exit: return ev.pair.trigger ? kOnTriggerExit : kOnCollisionExit;
  }
  return 0;
}
}  // namespace

void Physics::State::CallAll(GameObject& obj, const ContactEvent& ev, ColliderEntry& other, const Collision& col) {
  if (!Reachable(obj)) return;
  // Only the components whose type handles this notification: the rest would do
  // nothing, and most pairs (the stays above all) reach none at all.
  unsigned handler = HandlerOf(ev);
  size_t base = targets.size();
  for (auto& c : obj.components())
    if (c->type().contacts & handler) targets.emplace_back(c.get());
  if (targets.size() == base) return;
  ++depth;
  for (size_t k = base; k < targets.size(); ++k) {
    // A collider that left during this event has had its exit; the event stops there.
    if (!ev.removal && !ev.finishing && (ev.pair.a->removed || ev.pair.b->removed)) break;
    Component* c = targets[k].get();
    if (!c || !Reachable(c->gameObject())) continue;
    Collider& o = *other.collider;
    if (ev.pair.trigger) {
      switch (ev.type) {
        case EventType::Enter: c->OnTriggerEnter(o); break;
        case EventType::Stay: c->OnTriggerStay(o); break;
        case EventType::Exit: c->OnTriggerExit(o); break;
      }
    } else {
      switch (ev.type) {
        case EventType::Enter: c->OnCollisionEnter(col); break;
        case EventType::Stay: c->OnCollisionStay(col); break;
        case EventType::Exit: c->OnCollisionExit(col); break;
      }
    }
    Flush();
  }
  --depth;
  targets.resize(base);
}

// Delivers the exits queued by removals, in order (they may queue more).
void Physics::State::Flush() {
  if (flushing || queue.empty()) return;
  flushing = true;
  ++depth;
  for (size_t k = 0; k < queue.size(); ++k) {
    ContactEvent ev = queue[k];
    Deliver(ev);
  }
  queue.clear();
  --depth;
  flushing = false;
}

void Physics::State::FreeGraveyard() {
  if (depth > 0 || dispatching || !queue.empty()) return;
  graveyardColliders.clear();
  graveyardBodies.clear();
}

// A collider leaves the world: every pair it was touching (as its behaviours
// were told) ends now.
void Physics::State::Leave(ColliderEntry& e) {
  size_t first = queue.size();
  for (size_t k = 0; k < touching.size();) {
    PairRec& p = touching[k];
    if (p.a != &e && p.b != &e) {
      ++k;
      continue;
    }
    bool told = true;
    if (dispatching) {
      // An enter not delivered yet: the pair never began for the behaviours.
      for (size_t x = cursor + 1; x < events.size(); ++x)
        if (events[x].pair.SameKey(p) && events[x].type == EventType::Enter) {
          events[x].cancelled = true;
          told = false;
        }
    }
    bool inEnter = dispatching && cursor < events.size() && events[cursor].pair.SameKey(p) &&
                   events[cursor].type == EventType::Enter;
    // A collider switched off while both objects stay active (the dragon's head
    // taking a ball): the enter still reaches the rest of both sides, and the
    // exit follows it.
    if (inEnter && StillActive(*p.a) && StillActive(*p.b)) {
      events[cursor].finishing = true;
      afterCurrent.push_back({p, EventType::Exit, false, true, false});
      touching.erase(touching.begin() + static_cast<long>(k));
      continue;
    }
    // Otherwise the enter being delivered right now has reached side a only.
    bool onlyA = inEnter && !deliveringB;
    if (told) queue.push_back({p, EventType::Exit, false, true, onlyA});
    touching.erase(touching.begin() + static_cast<long>(k));
  }
  if (dispatching) {
    // An exit not delivered yet is sent now, as the removal's.
    for (size_t x = cursor + 1; x < events.size(); ++x) {
      ContactEvent& ev = events[x];
      if (ev.type == EventType::Exit && !ev.cancelled && (ev.pair.a == &e || ev.pair.b == &e)) {
        ev.cancelled = true;
        queue.push_back({ev.pair, EventType::Exit, false, true, false});
      }
    }
    std::sort(queue.begin() + static_cast<long>(first), queue.end(),
              [](const ContactEvent& x, const ContactEvent& y) { return KeyLess(x.pair, y.pair); });
  }
  e.removed = true;
  if (depth == 0) {
    Flush();
  }
}

}  // namespace gemar
