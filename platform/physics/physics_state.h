// The Bullet side of one world's physics, shared by the physics' own sources
// only (never include it elsewhere: it brings in Bullet). Physics::State holds
// the registered colliders and bodies, the Bullet world and the contact state.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shapes.h"
#include "platform/run/world.h"

namespace gemar {

// Collision filter groups: who may meet whom is the engine's pair rule, set
// here so that Bullet tests exactly those pairs.
enum Group : int {
  kStaticSolid = 1 << 0,
  kStaticTrigger = 1 << 1,
  kDynamicSolid = 1 << 2,   // a dynamic body's shape, or a solid collider carried by one
  kKinematicSolid = 1 << 3, // the same for kinematic bodies
  kBodyTrigger = 1 << 4,    // a trigger carried by any body
};
inline int MaskOf(int group) {
  switch (group) {
    case kStaticSolid: return kDynamicSolid | kBodyTrigger;
    case kStaticTrigger: return kDynamicSolid | kKinematicSolid | kBodyTrigger;
    case kDynamicSolid: return kStaticSolid | kStaticTrigger | kDynamicSolid | kKinematicSolid | kBodyTrigger;
    case kKinematicSolid: return kStaticTrigger | kDynamicSolid | kBodyTrigger;
    case kBodyTrigger: return kStaticSolid | kStaticTrigger | kDynamicSolid | kKinematicSolid | kBodyTrigger;
  }
  return 0;
}

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

inline bool SameObject(const GameObject& a, const GameObject& b) { return &a == &b; }

struct BodyEntry;

// One registered collider. What the sync before every step reads of a collider
// that stands still comes first, within the entry's first cache lines.
struct ColliderEntry {
  Collider* collider = nullptr;
  const Transform* transform = nullptr;  // the collider's object's, fixed for its life
  ColliderShapeKind kind = ColliderShapeKind::Box;  // what sort of collider it is, found once
  bool own = false;               // part of the body's shape (solid, on the body's object)
  bool trigger = false;
  bool removed = false;
  // The local pose its Bullet object was last placed from (a collider on a root
  // object): while these hold, the object stands where it was and is not placed again.
  bool placedFromRoot = false;
  int group = 0;
  // The registered body that carries it, as last looked up: valid while no body
  // came or went and no parent changed since.
  BodyEntry* linked = nullptr;
  uint64_t linkedAtBodies = ~uint64_t{0};
  uint64_t linkedAtParents = ~uint64_t{0};
  // Membership as of the last sync.
  BodyEntry* body = nullptr;      // the registered body carrying it, if any
  ShapeKey key;
  Vec3 placedPosition{0, 0, 0};
  Quat placedRotation = math::Identity();
  Vec3 placedScale{1, 1, 1};
  Vec3 placedCenter{0, 0, 0};
  // A collider that is not part of a body's shape is its own Bullet object.
  std::unique_ptr<btCollisionObject> object;

  Handle<Collider> handle;
  uint64_t seq = 0;
  size_t slot = 0;  // its place in State::colliders
  Handle<Rigidbody> bodyHandle;
  int childIndex = 0;             // its place in the body's compound shape
  Vec3 scaledCenter{0, 0, 0};     // centre in the body's frame (own colliders)
  std::shared_ptr<btCollisionShape> shape;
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
  uint64_t key = 0;             // both sequence numbers in one integer: the pair's sort key
  uint32_t order = 0;           // collection order, to break ties deterministically
  // Sequence numbers stay far below 2^32 (one per collider ever added to a world).
  static uint64_t KeyOf(uint64_t seqA, uint64_t seqB) { return seqA << 32 | (seqB & 0xffffffffu); }
  bool operator<(const PairRec& o) const { return key != o.key ? key < o.key : order < o.order; }
  bool SameKey(const PairRec& o) const { return a == o.a && b == o.b; }
};

enum class EventType { Enter, Stay, Exit };

struct ContactEvent {
  PairRec pair;
  EventType type = EventType::Enter;
  bool cancelled = false;
  bool removal = false;  // an exit sent because a collider left the world
  bool onlyA = false;    // side b never heard the enter this exit ends
  bool finishing = false;  // a collider of the pair left during this enter; it still reaches both sides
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

// Each enabled collider of an active object is one Bullet object, except a
// body's own solid colliders, which together are that body's shape. Before each
// fixed step the Bullet side is brought up to date from the components
// (membership, shapes, poses, body data); after it the dynamic bodies' poses and
// velocities go back to their components, and the touching pairs are compared
// with the last step's to send enter / stay / exit.
struct Physics::State {
  explicit State(World& w);
  ~State();

  World& world;
  Vec3 gravity{0, -9.81f, 0};
  btDefaultCollisionConfiguration config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  PairFilter filter;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

  // Declared before the colliders that hold its shapes: a shape leaving takes its entry out.
  std::unordered_map<ShapeKey, std::weak_ptr<btCollisionShape>, ShapeKeyHash> sharedShapes;

  uint64_t nextSeq = 1;
  uint64_t bodyChanges = 0;  // counts bodies registered and removed, for ColliderEntry::linked
  // Registration order; a removed collider leaves an empty slot until a quarter
  // of them are empty, so that leaving costs the same however many stay.
  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  size_t emptyColliderSlots = 0;
  void CloseColliderSlots();
  std::vector<std::unique_ptr<BodyEntry>> bodies;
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
  std::vector<ContactEvent> afterCurrent;  // exits that wait until the enter being delivered has reached both sides
  bool flushing = false;
  int depth = 0;                  // nested deliveries
  std::vector<Handle<Component>> targets;  // reused snapshot of the components to call

  Handle<Collider> pressed;

  Vec3 rayOrigin{0, 0, 0}, rayDir{0, 0, 1};  // of the last cast, for its hits' points

  // The step (physics.cpp).
  void Step();

  // Shapes (shapes.cpp).
  void RebuildBodyShape(BodyEntry& b);
  // The shape for a key, one for all the colliders that stand alone with that
  // key (a thousand copies of a ball share one sphere); it goes with its last user.
  std::shared_ptr<btCollisionShape> SharedShape(const ShapeKey& key);

  // Sync from the components before a step or a query, and back after the step (bodies.cpp).
  static int GroupOf(bool trigger, const BodyEntry* body) {
    if (!body) return trigger ? kStaticTrigger : kStaticSolid;
    if (trigger) return kBodyTrigger;
    return body->rb->isKinematic ? kKinematicSolid : kDynamicSolid;
  }
  BodyEntry* RegisteredBodyOf(ColliderEntry& e);
  static bool Standing(const ColliderEntry& e, const BodyEntry* body, bool trigger);
  void SyncCollider(ColliderEntry& e);
  void Detach(ColliderEntry& e);
  void SyncBody(BodyEntry& b, float dt);
  void Place(BodyEntry& b, bool jump);  // at its last known pose
  void Place(BodyEntry& b, bool jump, Vec3 position, Quat rotation);
  void SyncAll(float dt);
  void WriteBack();

  // The collider a Bullet object (and, for a body's compound, its child) stands for.
  ColliderEntry* EntryOf(const btCollisionObject* o, int index) {
    if (o->getUserIndex() == 1) return static_cast<ColliderEntry*>(o->getUserPointer());
    auto* b = static_cast<BodyEntry*>(o->getUserPointer());
    if (!b || b->own.empty()) return nullptr;
    if (index < 0 || b->own.size() == 1) return b->own[0];
    return static_cast<size_t>(index) < b->own.size() ? b->own[index] : nullptr;
  }

  // Contacts: collecting, comparing with the last step, delivering (contacts.cpp).
  static Vec3 VelocityOf(const ColliderEntry& e) { return e.body ? e.body->stepVelocity : Vec3(0); }
  void Collect();
  static bool Meets(const ColliderEntry& a, const ColliderEntry& b, bool trigger);
  void Dispatch();
  static bool KeyLess(const PairRec& x, const PairRec& y) { return x.key < y.key; }
  static bool Reachable(const GameObject& o) { return o.live() && !o.destroyed(); }
  static bool StillActive(const ColliderEntry& e) {
    const GameObject& o = e.collider->gameObject();
    return Reachable(o) && o.activeInHierarchy();
  }
  void Trace(const ContactEvent& ev);
  void Deliver(const ContactEvent& ev);
  void DeliverSide(const ContactEvent& ev, ColliderEntry& self, ColliderEntry& other, bool sideB);
  void CallAll(GameObject& obj, const ContactEvent& ev, ColliderEntry& other, const Collision& col);
  void Flush();
  void FreeGraveyard();
  void Leave(ColliderEntry& e);

  // Rays (rays.cpp).
  struct Hit {
    ColliderEntry* entry;
    float distance;
    Vec3 normal;
  };
  struct RayCollector;
  void Cast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers, std::vector<Hit>& hits);
  RaycastHit ToHit(const Hit& h) const;

  // Pointer presses on colliders (pointer.cpp).
  void CallOn(GameObject& obj, void (Component::*fn)());
  Collider* PointerHit(Vec2 screen, Physics& physics);
  void Pointer(Physics& physics);
};

}  // namespace gemar
