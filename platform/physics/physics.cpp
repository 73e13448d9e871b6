// The physics of one world on Bullet. Each enabled collider of an active object
// is one Bullet object, except a body's own solid colliders, which together are
// that body's shape. Before each fixed step the Bullet side is brought up to
// date from the components (membership, shapes, poses, body data); after it the
// dynamic bodies' poses and velocities go back to their components, and the
// touching pairs are compared with the last step's to send enter / stay / exit.
#include "platform/physics/physics.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/trace.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

// A manifold point counts as touching when the shapes are at most this far
// apart: Bullet's contact threshold, where its solver starts to act on the pair,
// so that enter comes in the step that meets the approach speed.
constexpr btScalar kTouchDistance = 0.02f;
// Rays of unbounded length are cut here: Bullet needs an end point.
constexpr float kLongestRay = 1e5f;

// Collision filter groups: who may meet whom is the engine's pair rule, set
// here so that Bullet tests exactly those pairs.
enum Group : int {
  kStaticSolid = 1 << 0,
  kStaticTrigger = 1 << 1,
  kDynamicSolid = 1 << 2,   // a dynamic body's shape, or a solid collider carried by one
  kKinematicSolid = 1 << 3, // the same for kinematic bodies
  kBodyTrigger = 1 << 4,    // a trigger carried by any body
};
int MaskOf(int group) {
  switch (group) {
    case kStaticSolid: return kDynamicSolid | kBodyTrigger;
    case kStaticTrigger: return kDynamicSolid | kKinematicSolid | kBodyTrigger;
    case kDynamicSolid: return kStaticSolid | kStaticTrigger | kDynamicSolid | kKinematicSolid | kBodyTrigger;
    case kKinematicSolid: return kStaticTrigger | kDynamicSolid | kBodyTrigger;
    case kBodyTrigger: return kStaticSolid | kStaticTrigger | kDynamicSolid | kKinematicSolid | kBodyTrigger;
  }
  return 0;
}

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

enum class ShapeKind { Box, Sphere, Capsule };

// What a collider's Bullet shape is made from, in world-scaled units.
struct ShapeKey {
  ShapeKind kind = ShapeKind::Box;
  Vec3 dims{0, 0, 0};  // box: half extents; sphere: radius in x; capsule: radius, full height, axis
  bool operator==(const ShapeKey&) const = default;
};

ShapeKey KeyOf(const Collider& c, Vec3 scale) {
  Vec3 s = glm::abs(scale);
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) return {ShapeKind::Box, glm::abs(box->size) * s * 0.5f};
  if (auto* sphere = dynamic_cast<const SphereCollider*>(&c))
    return {ShapeKind::Sphere, {std::abs(sphere->radius) * std::max({s.x, s.y, s.z}), 0, 0}};
  if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    int axis = capsule->direction >= 0 && capsule->direction <= 2 ? capsule->direction : 1;
    float r = std::abs(capsule->radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    return {ShapeKind::Capsule, {r, std::abs(capsule->height) * s[axis], static_cast<float>(axis)}};
  }
  return {ShapeKind::Box, {0, 0, 0}};
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& k) {
  switch (k.kind) {
    case ShapeKind::Box: return std::make_unique<btBoxShape>(ToBt(k.dims));
    case ShapeKind::Sphere: return std::make_unique<btSphereShape>(k.dims.x);
    case ShapeKind::Capsule: {
      float r = k.dims.x, cylinder = std::max(0.0f, k.dims.y - 2 * r);
      int axis = static_cast<int>(k.dims.z);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
  }
  return nullptr;
}

bool SameObject(const GameObject& a, const GameObject& b) { return &a == &b; }

}  // namespace

struct BodyEntry;

// One registered collider.
struct ColliderEntry {
  Collider* collider = nullptr;
  Handle<Collider> handle;
  uint64_t seq = 0;
  bool removed = false;
  // Membership as of the last sync.
  BodyEntry* body = nullptr;      // the registered body carrying it, if any
  Handle<Rigidbody> bodyHandle;
  bool own = false;               // part of the body's shape (solid, on the body's object)
  int childIndex = 0;             // its place in the body's compound shape
  ShapeKey key;
  Vec3 scaledCenter{0, 0, 0};     // centre in the body's frame (own colliders)
  bool trigger = false;
  // A collider that is not part of a body's shape is its own Bullet object.
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<btCollisionShape> shape;
  int group = 0;
};

struct BodyEntry {
  Rigidbody* rb = nullptr;
  Handle<Rigidbody> handle;
  bool removed = false;
  std::unique_ptr<btRigidBody> bt;
  std::unique_ptr<btCollisionShape> shape;       // the compound or the single shape
  std::vector<std::unique_ptr<btCollisionShape>> children;
  std::vector<ColliderEntry*> own;               // in sequence order
  bool shapeDirty = true;
  bool inWorld = false;
  int group = 0;
  bool kinematic = false;
  float mass = -1;
  Vec3 lastPosition{0, 0, 0};
  Quat lastRotation = math::Identity();
  Vec3 stepVelocity{0, 0, 0};  // what it moved with going into the step
};

struct PairRec {
  ColliderEntry* a = nullptr;  // the lower sequence number
  ColliderEntry* b = nullptr;
  bool trigger = false;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};         // from b towards a
  Vec3 relativeVelocity{0, 0, 0};  // b's velocity minus a's
  uint32_t order = 0;           // collection order, to break ties deterministically
  bool operator<(const PairRec& o) const {
    if (a->seq != o.a->seq) return a->seq < o.a->seq;
    if (b->seq != o.b->seq) return b->seq < o.b->seq;
    return order < o.order;
  }
  bool SameKey(const PairRec& o) const { return a == o.a && b == o.b; }
};

enum class EventType { Enter, Stay, Exit };

struct ContactEvent {
  PairRec pair;
  EventType type = EventType::Enter;
  bool cancelled = false;
  bool removal = false;  // an exit sent because a collider left the world
  bool onlyA = false;    // side b never heard the enter this exit ends
};

// Keeps out the pairs the group masks cannot tell apart: colliders carried by
// the same body never meet.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    return BodyOf(p0) == nullptr || BodyOf(p0) != BodyOf(p1);
  }
  static const void* BodyOf(btBroadphaseProxy* p) {
    auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
    if (o->getUserIndex() == 2) return o->getUserPointer();
    auto* e = static_cast<ColliderEntry*>(o->getUserPointer());
    return e ? e->body : nullptr;
  }
};

struct Physics::State {
  explicit State(World& w) : world(w) {
    dispatcher = std::make_unique<btCollisionDispatcher>(&config);
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &config);
    dynamics->setGravity(ToBt(gravity));
    dynamics->getPairCache()->setOverlapFilterCallback(&filter);
    dynamics->setForceUpdateAllAabbs(true);
  }
  ~State() {
    // Bullet objects first, then the world that holds them.
    for (auto& e : colliders)
      if (e->object) dynamics->removeCollisionObject(e->object.get());
    for (auto& b : bodies)
      if (b->inWorld) dynamics->removeRigidBody(b->bt.get());
    for (auto& e : graveyardColliders)
      if (e->object) dynamics->removeCollisionObject(e->object.get());
    for (auto& b : graveyardBodies)
      if (b->inWorld) dynamics->removeRigidBody(b->bt.get());
  }

  World& world;
  Vec3 gravity{0, -9.81f, 0};
  btDefaultCollisionConfiguration config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  PairFilter filter;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

  uint64_t nextSeq = 1;
  std::vector<std::unique_ptr<ColliderEntry>> colliders;  // registration order
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  std::unordered_map<const Collider*, ColliderEntry*> colliderOf;  // look-up only, never iterated
  std::unordered_map<const Rigidbody*, BodyEntry*> bodyOf;
  // Removed while something might still refer to them; freed when no delivery runs.
  std::vector<std::unique_ptr<ColliderEntry>> graveyardColliders;
  std::vector<std::unique_ptr<BodyEntry>> graveyardBodies;

  std::vector<PairRec> touching;  // the pairs that have had enter and no exit, sorted
  std::vector<PairRec> current;   // this step's, being collected
  std::vector<ContactEvent> events;
  size_t cursor = 0;              // the event being delivered
  bool deliveringB = false;       // ... and which side of it
  bool dispatching = false;
  std::vector<ContactEvent> queue;  // exits from removals, delivered after the current callback
  bool flushing = false;
  int depth = 0;                  // nested deliveries
  std::vector<Handle<Component>> targets;  // reused snapshot of the components to call

  Handle<Collider> pressed;

  // --- sync from the components -------------------------------------------------

  static int GroupOf(bool trigger, const BodyEntry* body) {
    if (!body) return trigger ? kStaticTrigger : kStaticSolid;
    if (trigger) return kBodyTrigger;
    return body->rb->isKinematic ? kKinematicSolid : kDynamicSolid;
  }

  BodyEntry* RegisteredBodyOf(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
      for (auto& comp : t->gameObject().components()) {
        if (comp->destroyed()) continue;
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) {
          auto it = bodyOf.find(rb);
          return it == bodyOf.end() ? nullptr : it->second;
        }
      }
    }
    return nullptr;
  }

  void SyncCollider(ColliderEntry& e) {
    Collider& c = *e.collider;
    BodyEntry* body = RegisteredBodyOf(c);
    bool trigger = c.isTrigger;
    bool own = body && !trigger && SameObject(body->rb->gameObject(), c.gameObject());
    const Transform& t = c.transform();
    ShapeKey key = KeyOf(c, t.lossyScale());
    if (body != e.body || own != e.own) {
      if (e.own && e.body) Detach(e);
      e.body = body;
      e.bodyHandle = body ? Handle<Rigidbody>(body->rb) : Handle<Rigidbody>();
      e.own = own;
      if (own) {
        if (e.object) {
          dynamics->removeCollisionObject(e.object.get());
          e.object.reset();
          e.shape.reset();
        }
        auto pos = std::lower_bound(body->own.begin(), body->own.end(), &e,
                                    [](ColliderEntry* x, ColliderEntry* y) { return x->seq < y->seq; });
        body->own.insert(pos, &e);
        body->shapeDirty = true;
      }
    }
    if (own) {
      Vec3 scaledCenter = c.center * t.lossyScale();
      if (!(key == e.key) || scaledCenter != e.scaledCenter) {
        e.key = key;
        e.scaledCenter = scaledCenter;
        body->shapeDirty = true;
      }
      e.trigger = false;
      return;
    }
    // Its own Bullet object, moved by its transform.
    int group = GroupOf(trigger, body);
    bool rebuild = !e.object || !(key == e.key);
    if (rebuild) {
      if (e.object) dynamics->removeCollisionObject(e.object.get());
      e.key = key;
      e.shape = MakeShape(key);
      if (!e.object) {
        e.object = std::make_unique<btCollisionObject>();
        e.object->setUserIndex(1);
        e.object->setUserPointer(&e);
      }
      e.object->setCollisionShape(e.shape.get());
      e.object->forceActivationState(DISABLE_DEACTIVATION);
      e.group = 0;
    }
    if (group != e.group || trigger != e.trigger) {
      if (!rebuild) dynamics->removeCollisionObject(e.object.get());
      int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
      if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      e.object->setCollisionFlags(flags);
      e.group = group;
      e.trigger = trigger;
      dynamics->addCollisionObject(e.object.get(), group, MaskOf(group));
    } else if (rebuild) {
      dynamics->addCollisionObject(e.object.get(), group, MaskOf(group));
    }
    btTransform xf(ToBt(t.rotation()), ToBt(t.TransformPoint(c.center)));
    e.object->setWorldTransform(xf);
  }

  void Detach(ColliderEntry& e) {
    if (!e.body) return;
    std::erase(e.body->own, &e);
    e.body->shapeDirty = true;
    e.own = false;
    e.shape.reset();
  }

  void RebuildBodyShape(BodyEntry& b) {
    b.shapeDirty = false;
    // Out of the world before its shapes go: Bullet's pair cache still refers to them.
    if (b.inWorld) dynamics->removeRigidBody(b.bt.get());
    b.inWorld = false;
    b.bt->setCollisionShape(nullptr);
    b.children.clear();
    if (b.own.empty()) {
      b.shape = std::make_unique<btEmptyShape>();
    } else if (b.own.size() == 1 && b.own[0]->scaledCenter == Vec3(0)) {
      b.shape = MakeShape(b.own[0]->key);
      b.own[0]->childIndex = -1;
    } else {
      auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.own.size()));
      for (size_t i = 0; i < b.own.size(); ++i) {
        b.children.push_back(MakeShape(b.own[i]->key));
        btTransform local(btQuaternion::getIdentity(), ToBt(b.own[i]->scaledCenter));
        compound->addChildShape(local, b.children.back().get());
        b.own[i]->childIndex = static_cast<int>(i);
      }
      b.shape = std::move(compound);
    }
    b.bt->setCollisionShape(b.shape.get());
    b.mass = -1;  // mass properties follow the new shape
  }

  // Brings one body's Bullet state up to date; `dt` > 0 also writes its motion for a step.
  void SyncBody(BodyEntry& b, float dt) {
    Rigidbody& rb = *b.rb;
    if (b.shapeDirty) RebuildBodyShape(b);
    bool kinematic = rb.isKinematic;
    int group = b.own.empty() ? 0 : (kinematic ? kKinematicSolid : kDynamicSolid);
    float mass = kinematic ? 0 : std::max(rb.mass, 1e-6f);
    if (mass != b.mass || kinematic != b.kinematic) {
      btVector3 inertia(0, 0, 0);
      if (!kinematic && !b.own.empty()) b.shape->calculateLocalInertia(mass, inertia);
      if (!kinematic && b.own.empty()) inertia = btVector3(mass, mass, mass) * 0.1f;
      b.bt->setMassProps(mass, inertia);
      b.bt->updateInertiaTensor();
      b.mass = mass;
    }
    if (!b.inWorld || kinematic != b.kinematic || group != b.group) {
      if (b.inWorld) dynamics->removeRigidBody(b.bt.get());
      int flags = b.bt->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
      b.bt->setCollisionFlags(flags | (kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0));
      b.bt->setFlags(b.bt->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      dynamics->addRigidBody(b.bt.get(), group, MaskOf(group));
      b.bt->forceActivationState(DISABLE_DEACTIVATION);
      b.inWorld = true;
      b.kinematic = kinematic;
      b.group = group;
      Place(b, true);
    }
    const Transform& t = rb.transform();
    Vec3 pos = t.position();
    Quat rot = t.rotation();
    if (pos != b.lastPosition || rot != b.lastRotation) {
      b.lastPosition = pos;
      b.lastRotation = rot;
      Place(b, !kinematic);
    }
    if (dt <= 0) return;  // a query between steps: forces wait for the step
    if (kinematic) {
      rb.ClearPending();
      return;
    }
    b.bt->setGravity(rb.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    b.bt->setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
    b.bt->setLinearVelocity(ToBt(rb.velocity));
    b.bt->setAngularVelocity(ToBt(rb.angularVelocity + rb.pendingAngularAcceleration() * dt));
    Vec3 acc = rb.pendingAcceleration();
    if (acc != Vec3(0)) b.bt->applyCentralForce(ToBt(acc * mass));
    rb.ClearPending();
    b.stepVelocity = rb.velocity;
  }

  // Puts the Bullet body where its transform is; a dynamic one jumps there.
  void Place(BodyEntry& b, bool jump) {
    btTransform xf(ToBt(b.lastRotation), ToBt(b.lastPosition));
    b.bt->setWorldTransform(xf);
    if (jump) b.bt->setInterpolationWorldTransform(xf);
  }

  void SyncAll(float dt) {
    for (auto& e : colliders) SyncCollider(*e);
    for (auto& b : bodies) SyncBody(*b, dt);
  }

  // --- after the step -----------------------------------------------------------

  void WriteBack() {
    for (auto& bp : bodies) {
      BodyEntry& b = *bp;
      Rigidbody& rb = *b.rb;
      if (b.kinematic) {
        // What the transform's motion over the step amounts to, for contacts.
        b.stepVelocity = FromBt(b.bt->getLinearVelocity());
        continue;
      }
      const btTransform& xf = b.bt->getWorldTransform();
      Transform& t = rb.transform();
      t.SetPosition(FromBt(xf.getOrigin()));
      t.SetRotation(glm::normalize(FromBt(xf.getRotation())));
      b.lastPosition = t.position();
      b.lastRotation = t.rotation();
      rb.velocity = FromBt(b.bt->getLinearVelocity());
      rb.angularVelocity = FromBt(b.bt->getAngularVelocity());
    }
  }

  ColliderEntry* EntryOf(const btCollisionObject* o, int index) {
    if (o->getUserIndex() == 1) return static_cast<ColliderEntry*>(o->getUserPointer());
    auto* b = static_cast<BodyEntry*>(o->getUserPointer());
    if (!b || b->own.empty()) return nullptr;
    if (index < 0 || b->own.size() == 1) return b->own[0];
    return static_cast<size_t>(index) < b->own.size() ? b->own[index] : nullptr;
  }

  static Vec3 VelocityOf(const ColliderEntry& e) { return e.body ? e.body->stepVelocity : Vec3(0); }

  void Collect() {
    current.clear();
    int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      int points = m->getNumContacts();
      for (int j = 0; j < points; ++j) {
        const btManifoldPoint& p = m->getContactPoint(j);
        if (p.getDistance() > kTouchDistance) continue;
        ColliderEntry* e0 = EntryOf(m->getBody0(), p.m_index0);
        ColliderEntry* e1 = EntryOf(m->getBody1(), p.m_index1);
        if (!e0 || !e1 || e0 == e1) continue;
        PairRec r;
        Vec3 n01 = FromBt(p.m_normalWorldOnB);  // from body1 towards body0
        Vec3 point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
        bool swap = e1->seq < e0->seq;
        r.a = swap ? e1 : e0;
        r.b = swap ? e0 : e1;
        r.normal = swap ? -n01 : n01;
        r.point = point;
        r.trigger = r.a->trigger || r.b->trigger;
        r.relativeVelocity = VelocityOf(*r.b) - VelocityOf(*r.a);
        r.order = static_cast<uint32_t>(current.size());
        if (!Meets(*r.a, *r.b, r.trigger)) continue;
        current.push_back(r);
      }
    }
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end(), [](const PairRec& x, const PairRec& y) { return x.SameKey(y); }),
                  current.end());
  }

  // The pair rule, checked once more on what Bullet found.
  static bool Meets(const ColliderEntry& a, const ColliderEntry& b, bool trigger) {
    if (!a.body && !b.body) return false;
    if (a.body == b.body) return false;
    if (trigger) return true;
    bool dynA = a.body && !a.body->kinematic, dynB = b.body && !b.body->kinematic;
    return dynA || dynB;
  }

  void Dispatch() {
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
    }
    dispatching = false;
    --depth;
    Flush();
    events.clear();
    FreeGraveyard();
  }

  static bool KeyLess(const PairRec& x, const PairRec& y) {
    if (x.a->seq != y.a->seq) return x.a->seq < y.a->seq;
    return x.b->seq < y.b->seq;
  }

  // --- delivery ---------------------------------------------------------------

  static bool Reachable(const GameObject& o) { return o.live() && !o.destroyed(); }

  void Trace(const ContactEvent& ev) {
    if (ev.type == EventType::Stay) return;
    const char* name = ev.pair.trigger ? (ev.type == EventType::Enter ? "trigger_enter" : "trigger_exit")
                                       : (ev.type == EventType::Enter ? "collision_enter" : "collision_exit");
    world.trace().Add("contact", {{"event", std::string(name)},
                                  {"a", ev.pair.a->collider->gameObject().Path()},
                                  {"b", ev.pair.b->collider->gameObject().Path()}});
  }

  void Deliver(const ContactEvent& ev) {
    Trace(ev);
    DeliverSide(ev, *ev.pair.a, *ev.pair.b, false);
    if (!ev.onlyA) DeliverSide(ev, *ev.pair.b, *ev.pair.a, true);
  }

  // One side of a pair: its collider's object and, when different, its body's object.
  void DeliverSide(const ContactEvent& ev, ColliderEntry& self, ColliderEntry& other, bool sideB) {
    GameObject& own = self.collider->gameObject();
    if (!ev.removal && (ev.pair.a->removed || ev.pair.b->removed)) return;
    // A collider leaving the world tells its own side only what is still active.
    bool leaving = ev.removal && self.removed;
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

  void CallAll(GameObject& obj, const ContactEvent& ev, ColliderEntry& other, const Collision& col) {
    if (!Reachable(obj)) return;
    size_t base = targets.size();
    for (auto& c : obj.components()) targets.emplace_back(c.get());
    ++depth;
    for (size_t k = base; k < targets.size(); ++k) {
      // A collider that left during this event has had its exit; the event stops there.
      if (!ev.removal && (ev.pair.a->removed || ev.pair.b->removed)) break;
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
  void Flush() {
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

  void FreeGraveyard() {
    if (depth > 0 || dispatching || !queue.empty()) return;
    graveyardColliders.clear();
    graveyardBodies.clear();
  }

  // A collider leaves the world: every pair it was touching (as its behaviours
  // were told) ends now.
  void Leave(ColliderEntry& e) {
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
      // The enter being delivered right now has reached side a only.
      bool onlyA = dispatching && cursor < events.size() && events[cursor].pair.SameKey(p) &&
                   events[cursor].type == EventType::Enter && !deliveringB;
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

  // --- rays -------------------------------------------------------------------

  struct Hit {
    ColliderEntry* entry;
    float distance;
    Vec3 normal;
  };

  struct RayCollector : btCollisionWorld::RayResultCallback {
    State* state = nullptr;
    int layerMask = 0;
    bool hitTriggers = true;
    float length = 0;
    std::vector<Hit>* hits = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (o->getUserIndex() == 2) {
        auto* b = static_cast<BodyEntry*>(o->getUserPointer());
        return b && !b->own.empty();
      }
      auto* e = static_cast<ColliderEntry*>(o->getUserPointer());
      return e && Accepts(*e);
    }
    bool Accepts(const ColliderEntry& e) const {
      if (e.removed || (!hitTriggers && e.trigger)) return false;
      int layer = e.collider->gameObject().layer;
      return layer >= 0 && layer < 32 && (layerMask & (1 << layer));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      ColliderEntry* e = state->EntryOf(r.m_collisionObject, index);
      if (!e || !Accepts(*e)) return m_closestHitFraction;
      btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      hits->push_back({e, r.m_hitFraction * length, FromBt(n.normalized())});
      return m_closestHitFraction;  // keep looking: every hit is wanted
    }
  };

  void Cast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers, std::vector<Hit>& hits) {
    hits.clear();
    if (!(maxDistance > 0)) return;
    Vec3 dir = glm::length(ray.direction) > 0 ? glm::normalize(ray.direction) : Vec3(0, 0, 1);
    float length = std::min(maxDistance, kLongestRay);
    SyncAll(0);
    dynamics->updateAabbs();
    RayCollector cb;
    cb.state = this;
    cb.layerMask = layerMask;
    cb.hitTriggers = hitTriggers;
    cb.length = length;
    cb.hits = &hits;
    dynamics->rayTest(ToBt(ray.origin), ToBt(ray.origin + dir * length), cb);
    // A compound shape may report a child twice (once per overlapping leaf); keep the nearest.
    std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
      if (x.distance != y.distance) return x.distance < y.distance;
      return x.entry->seq < y.entry->seq;
    });
    std::vector<Hit> unique;
    for (const Hit& h : hits)
      if (std::none_of(unique.begin(), unique.end(), [&](const Hit& u) { return u.entry == h.entry; })) unique.push_back(h);
    hits.swap(unique);
    rayOrigin = ray.origin;
    rayDir = dir;
  }
  Vec3 rayOrigin{0, 0, 0}, rayDir{0, 0, 1};

  RaycastHit ToHit(const Hit& h) const {
    RaycastHit out;
    out.collider = h.entry->collider;
    out.rigidbody = h.entry->bodyHandle.get();
    out.distance = h.distance;
    out.point = rayOrigin + rayDir * h.distance;
    out.normal = h.normal;
    return out;
  }

  // --- the step and the pointer -------------------------------------------------

  void Step() {
    float dt = world.time().fixedDeltaTime;
    if (!(dt > 0)) return;
    SyncAll(dt);
    dynamics->stepSimulation(dt, 0, dt);
    WriteBack();
    Collect();
    Dispatch();
  }

  void CallOn(GameObject& obj, void (Component::*fn)()) {
    if (!Reachable(obj)) return;
    size_t base = targets.size();
    for (auto& c : obj.components()) targets.emplace_back(c.get());
    for (size_t k = base; k < targets.size(); ++k)
      if (Component* c = targets[k].get(); c && Reachable(c->gameObject())) (c->*fn)();
    targets.resize(base);
  }

  Collider* PointerHit(Vec2 screen, Physics& physics) {
    Camera* cam = Camera::main(world);
    if (!cam) return nullptr;
    RaycastHit hit;
    if (!physics.Raycast(cam->ScreenPointToRay(screen), hit)) return nullptr;
    return hit.collider;
  }

  void Pointer(Physics& physics) {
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
};

Physics::Physics(World& world) : world_(world), state_(std::make_unique<State>(world)) {
  world_.AddPhaseHook(Phase::FixedStep, [this] { state_->Step(); });
  world_.AddPhaseHook(Phase::Input, [this] { state_->Pointer(*this); });
}
Physics::~Physics() = default;
Physics& Physics::Of(World& world) { return world.System<Physics>(); }

Vec3 Physics::gravity() const { return state_->gravity; }
void Physics::SetGravity(Vec3 g) {
  state_->gravity = g;
  state_->dynamics->setGravity(ToBt(g));
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers) {
  std::vector<State::Hit> hits;
  state_->Cast(ray, maxDistance, layerMask, hitTriggers, hits);
  if (hits.empty()) return false;
  hit = state_->ToHit(hits.front());
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) {
  std::vector<State::Hit> hits;
  state_->Cast(ray, maxDistance, layerMask, hitTriggers, hits);
  std::vector<RaycastHit> out;
  out.reserve(hits.size());
  for (const auto& h : hits) out.push_back(state_->ToHit(h));
  return out;
}

void Physics::Add(Collider& c) {
  State& s = *state_;
  if (s.colliderOf.count(&c)) return;
  if (c.physicsSequence == 0) c.physicsSequence = s.nextSeq++;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &c;
  e->handle = &c;
  e->seq = c.physicsSequence;
  s.colliderOf[&c] = e.get();
  s.colliders.push_back(std::move(e));
}

void Physics::Remove(Collider& c) {
  State& s = *state_;
  auto it = s.colliderOf.find(&c);
  if (it == s.colliderOf.end()) return;
  ColliderEntry* e = it->second;
  s.colliderOf.erase(it);
  if (e->own) s.Detach(*e);
  if (e->object) s.dynamics->removeCollisionObject(e->object.get());
  e->object.reset();
  e->shape.reset();
  auto pos = std::find_if(s.colliders.begin(), s.colliders.end(), [&](auto& p) { return p.get() == e; });
  s.graveyardColliders.push_back(std::move(*pos));
  s.colliders.erase(pos);
  s.Leave(*e);
  s.FreeGraveyard();
}

void Physics::Add(Rigidbody& b) {
  State& s = *state_;
  if (s.bodyOf.count(&b)) return;
  auto e = std::make_unique<BodyEntry>();
  e->rb = &b;
  e->handle = &b;
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, nullptr);
  e->shape = std::make_unique<btEmptyShape>();
  info.m_collisionShape = e->shape.get();
  e->bt = std::make_unique<btRigidBody>(info);
  e->bt->setUserIndex(2);
  e->bt->setUserPointer(e.get());
  e->lastPosition = b.transform().position();
  e->lastRotation = b.transform().rotation();
  s.bodyOf[&b] = e.get();
  s.bodies.push_back(std::move(e));
}

void Physics::Remove(Rigidbody& b) {
  State& s = *state_;
  auto it = s.bodyOf.find(&b);
  if (it == s.bodyOf.end()) return;
  BodyEntry* e = it->second;
  s.bodyOf.erase(it);
  if (e->inWorld) s.dynamics->removeRigidBody(e->bt.get());
  e->inWorld = false;
  e->removed = true;
  // Its colliders stay; the next sync finds them a new body (or none).
  for (ColliderEntry* c : e->own) c->own = false;
  for (auto& c : s.colliders)
    if (c->body == e) {
      c->body = nullptr;
      c->bodyHandle = nullptr;
    }
  e->own.clear();
  auto pos = std::find_if(s.bodies.begin(), s.bodies.end(), [&](auto& p) { return p.get() == e; });
  s.graveyardBodies.push_back(std::move(*pos));
  s.bodies.erase(pos);
  s.FreeGraveyard();
}

Transform& RaycastHit::transform() const { return collider->transform(); }

}  // namespace gemar
