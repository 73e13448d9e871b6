// The physics' public operations and the fixed step: registering colliders and
// bodies as their components come and go, gravity, ray queries, and the step
// that syncs, simulates, writes back and sends the contact notifications.
#include "platform/physics/physics.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>

#include "platform/physics/physics_state.h"

namespace gemar {

namespace {
// Bullet's world with its per-step box pass unchanged in what it does (every
// object, in Bullet's order, through updateSingleAabb) but fetching each
// object's memory some objects ahead: copies made and freed at a high rate lie
// scattered over the heap, and without this the pass waits on every one.
class PrefetchingDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void updateAabbs() override {
    btCollisionObjectArray& objects = getCollisionObjectArray();
    const int n = objects.size();
    constexpr int kObjectAhead = 16, kPartsAhead = 8, kLeafAhead = 4;
    for (int i = 0; i < n; ++i) {
      if (i + kObjectAhead < n) {
        const char* o = reinterpret_cast<const char*>(objects[i + kObjectAhead]);
        // Its pose, and the shape, proxy, flags and state further on.
        for (int line : {0, 64, 192, 256, 320}) __builtin_prefetch(o + line);
      }
      if (i + kPartsAhead < n) {
        const btCollisionObject* o = objects[i + kPartsAhead];
        __builtin_prefetch(o->getCollisionShape());
        __builtin_prefetch(o->getBroadphaseHandle());
      }
      if (i + kLeafAhead < n)
        if (auto* proxy = static_cast<const btDbvtProxy*>(objects[i + kLeafAhead]->getBroadphaseHandle()))
          __builtin_prefetch(proxy->leaf);
      btCollisionObject* o = objects[i];
      if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
    }
  }
};
}  // namespace

Physics::State::State(World& w) : world(w) {
  dispatcher = std::make_unique<btCollisionDispatcher>(&config);
  dynamics = std::make_unique<PrefetchingDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &config);
  dynamics->setGravity(ToBt(gravity));
  dynamics->getPairCache()->setOverlapFilterCallback(&filter);
  // Every box is brought up to date each step, also of colliders standing
  // still: Bullet's broadphase ends pairs on a schedule that counts its updates,
  // so updating fewer would move the steps in which contacts end.
  dynamics->setForceUpdateAllAabbs(true);
}

Physics::State::~State() {
  // Bullet objects first, then the world that holds them.
  for (auto& e : colliders)
    if (e && e->object) dynamics->removeCollisionObject(e->object.get());
  for (auto& b : bodies)
    if (b->inWorld) dynamics->removeRigidBody(b->bt.get());
  for (auto& e : graveyardColliders)
    if (e->object) dynamics->removeCollisionObject(e->object.get());
  for (auto& b : graveyardBodies)
    if (b->inWorld) dynamics->removeRigidBody(b->bt.get());
}

void Physics::State::Step() {
  float dt = world.time().fixedDeltaTime;
  if (!(dt > 0)) return;
  SyncAll(dt);
  dynamics->stepSimulation(dt, 0, dt);
  WriteBack();
  Collect();
  Dispatch();
}

void Physics::State::CloseColliderSlots() {
  std::erase(colliders, nullptr);
  for (size_t i = 0; i < colliders.size(); ++i) colliders[i]->slot = i;
  emptyColliderSlots = 0;
}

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
  if (c.physicsEntry) return;
  if (c.physicsSequence == 0) c.physicsSequence = s.nextSeq++;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &c;
  e->transform = &c.transform();
  e->handle = &c;
  e->seq = c.physicsSequence;
  e->kind = KindOf(c);
  c.physicsEntry = e.get();
  e->slot = s.colliders.size();
  s.colliders.push_back(std::move(e));
}

void Physics::Remove(Collider& c) {
  State& s = *state_;
  ColliderEntry* e = c.physicsEntry;
  if (!e) return;
  c.physicsEntry = nullptr;
  if (e->own) s.Detach(*e);
  if (e->object) s.dynamics->removeCollisionObject(e->object.get());
  e->object.reset();
  e->shape.reset();
  s.graveyardColliders.push_back(std::move(s.colliders[e->slot]));
  if (++s.emptyColliderSlots * 4 >= s.colliders.size()) s.CloseColliderSlots();
  s.Leave(*e);
  s.FreeGraveyard();
}

void Physics::Add(Rigidbody& b) {
  State& s = *state_;
  if (s.bodyOf.count(&b)) return;
  ++s.bodyChanges;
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
  // Also when it has no entry: a switched-off body that goes may uncover another above it.
  ++s.bodyChanges;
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
    if (c && c->body == e) {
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
