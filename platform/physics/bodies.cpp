// Bodies and sync: before each fixed step or ray query the Bullet side is brought
// up to date from the components (which body carries each collider, shapes, poses,
// body data); after the step dynamic bodies' poses and velocities go back.
#include <algorithm>

#include "platform/physics/physics_state.h"

namespace gemar {

BodyEntry* Physics::State::RegisteredBodyOf(ColliderEntry& e) {
  if (e.linkedAtBodies == bodyChanges && e.linkedAtParents == Transform::ParentChanges()) return e.linked;
  // A body that is switched off carries nothing: it has no entry.
  auto it = bodyOf.find(e.collider->attachedRigidbody());
  e.linked = it == bodyOf.end() ? nullptr : it->second;
  e.linkedAtBodies = bodyChanges;
  e.linkedAtParents = Transform::ParentChanges();
  return e.linked;
}

// A collider of a root object whose local pose, centre, shape, body and kind
// are as when it was last placed: its Bullet object stands as it is.
bool Physics::State::Standing(const ColliderEntry& e, const BodyEntry* body, bool trigger) {
  const Collider& c = *e.collider;
  const Transform& t = *e.transform;
  return e.placedFromRoot && !t.parent() && e.object && !e.own && body == e.body && trigger == e.trigger &&
         GroupOf(trigger, body) == e.group && t.localPosition == e.placedPosition &&
         t.localRotation == e.placedRotation && t.localScale == e.placedScale && c.center == e.placedCenter &&
         KeyOf(e.kind, c, t.localScale) == e.key;
}

void Physics::State::SyncCollider(ColliderEntry& e) {
  Collider& c = *e.collider;
  BodyEntry* body = RegisteredBodyOf(e);
  bool trigger = c.isTrigger;
  if (Standing(e, body, trigger)) return;
  bool own = body && !trigger && SameObject(body->rb->gameObject(), c.gameObject());
  const Transform& t = *e.transform;
  ShapeKey key = KeyOf(e.kind, c, t.lossyScale());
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
    e.shape = SharedShape(key);
    if (!e.object) {
      e.object = std::make_unique<btCollisionObject>();
      e.object->setUserIndex(1);
      e.object->setUserPointer(&e);
    }
    e.object->setCollisionShape(e.shape.get());
    e.object->forceActivationState(DISABLE_DEACTIVATION);
    e.group = 0;
  }
  // Placed before it goes in: Bullet's broadphase pairs a new object with
  // everything its box overlaps at once, and at the origin that is everything.
  btTransform xf(ToBt(t.rotation()), ToBt(t.TransformPoint(c.center)));
  e.object->setWorldTransform(xf);
  e.placedFromRoot = !t.parent();
  e.placedPosition = t.localPosition;
  e.placedRotation = t.localRotation;
  e.placedScale = t.localScale;
  e.placedCenter = c.center;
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
}

void Physics::State::Detach(ColliderEntry& e) {
  if (!e.body) return;
  std::erase(e.body->own, &e);
  e.body->shapeDirty = true;
  e.own = false;
  e.shape.reset();
}

// Brings one body's Bullet state up to date; `dt` > 0 also writes its motion for a step.
void Physics::State::SyncBody(BodyEntry& b, float dt) {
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
  const Transform& t = rb.transform();
  Vec3 pos = t.position();
  Quat rot = t.rotation();
  bool moved = pos != b.lastPosition || rot != b.lastRotation;
  if (!b.inWorld || kinematic != b.kinematic || group != b.group) {
    if (b.inWorld) dynamics->removeRigidBody(b.bt.get());
    int flags = b.bt->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    b.bt->setCollisionFlags(flags | (kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0));
    b.bt->setFlags(b.bt->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Placed before it goes in (see SyncCollider): where it was last, then where
    // its transform is now, as a body already in the world would be moved.
    Place(b, true);
    if (moved) Place(b, !kinematic, pos, rot);
    moved = false;
    dynamics->addRigidBody(b.bt.get(), group, MaskOf(group));
    b.bt->forceActivationState(DISABLE_DEACTIVATION);
    b.inWorld = true;
    b.kinematic = kinematic;
    b.group = group;
  }
  if (moved) Place(b, !kinematic, pos, rot);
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
void Physics::State::Place(BodyEntry& b, bool jump, Vec3 position, Quat rotation) {
  b.lastPosition = position;
  b.lastRotation = rotation;
  Place(b, jump);
}

void Physics::State::Place(BodyEntry& b, bool jump) {
  btTransform xf(ToBt(b.lastRotation), ToBt(b.lastPosition));
  b.bt->setWorldTransform(xf);
  if (jump) b.bt->setInterpolationWorldTransform(xf);
}

void Physics::State::SyncAll(float dt) {
  // Most colliders stand still and cost only a look at their entry, component
  // and transform; those lie scattered over the heap once copies come and go,
  // so each is fetched some colliders ahead.
  const size_t n = colliders.size();
  constexpr size_t kEntryAhead = 8, kPartsAhead = 4;
  for (size_t i = 0; i < n; ++i) {
    if (i + kEntryAhead < n && colliders[i + kEntryAhead]) {
      const char* entry = reinterpret_cast<const char*>(colliders[i + kEntryAhead].get());
      __builtin_prefetch(entry);
      __builtin_prefetch(entry + 64);
      __builtin_prefetch(entry + 128);
    }
    if (i + kPartsAhead < n && colliders[i + kPartsAhead]) {
      const ColliderEntry& ahead = *colliders[i + kPartsAhead];
      __builtin_prefetch(ahead.collider);
      __builtin_prefetch(reinterpret_cast<const char*>(ahead.collider) + 64);
      __builtin_prefetch(ahead.transform);
      __builtin_prefetch(reinterpret_cast<const char*>(ahead.transform) + 64);
    }
    if (colliders[i]) SyncCollider(*colliders[i]);
  }
  for (auto& b : bodies) SyncBody(*b, dt);
}

void Physics::State::WriteBack() {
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

}  // namespace gemar
