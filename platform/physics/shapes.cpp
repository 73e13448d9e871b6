// Making Bullet shapes: one collider's shape from its key, and a body's shape
// from its own solid colliders (a single shape, or a compound of them placed at
// their scaled centres).
#include "platform/physics/shapes.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_state.h"

namespace gemar {

// The casts also match classes derived from these three.
ColliderShapeKind KindOf(const Collider& c) {
  if (dynamic_cast<const SphereCollider*>(&c)) return ColliderShapeKind::Sphere;
  if (dynamic_cast<const CapsuleCollider*>(&c)) return ColliderShapeKind::Capsule;
  if (dynamic_cast<const BoxCollider*>(&c)) return ColliderShapeKind::Box;
  return ColliderShapeKind::None;
}

// The kind must come from KindOf on this same collider, as the static_casts below are unchecked.
// Absolute values let a mirrored object, with negative scale, keep a positive size.
ShapeKey KeyOf(ColliderShapeKind kind, const Collider& c, Vec3 scale) {
  Vec3 s = glm::abs(scale);
  switch (kind) {
    case ColliderShapeKind::Box: return {ColliderShapeKind::Box, glm::abs(static_cast<const BoxCollider&>(c).size) * s * 0.5f};
    case ColliderShapeKind::Sphere:
      // A sphere can't stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 3) gives 1.5.
      return {ColliderShapeKind::Sphere, {std::abs(static_cast<const SphereCollider&>(c).radius) * std::max({s.x, s.y, s.z}), 0, 0}};
    case ColliderShapeKind::Capsule: {
      auto& capsule = static_cast<const CapsuleCollider&>(c);
      // A direction outside 0 to 2 falls back to the y axis.
      int axis = capsule.direction >= 0 && capsule.direction <= 2 ? capsule.direction : 1;
      // The radius follows the larger of the two axes across the capsule. Along y, radius 0.5 and
      // height 2 at scale (1, 3, 2) give radius 1 and height 6.
      float r = std::abs(capsule.radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      return {ColliderShapeKind::Capsule, {r, std::abs(capsule.height) * s[axis], static_cast<float>(axis)}};
    }
    case ColliderShapeKind::None: break;
  }
  // A collider of no known kind gets a zero-sized box key, so MakeShape still returns a shape for
  // it, not null.
  return {ColliderShapeKind::Box, {0, 0, 0}};
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& k) {
  switch (k.kind) {
    case ColliderShapeKind::Box: return std::make_unique<btBoxShape>(ToBt(k.dims));
    case ColliderShapeKind::Sphere: return std::make_unique<btSphereShape>(k.dims.x);
    case ColliderShapeKind::Capsule: {
      // Bullet wants the length between the cap centres, not the full height: height 6 and radius
      // 1 leave 4. A height below twice the radius is clamped to 0, which makes a sphere.
      float r = k.dims.x, cylinder = std::max(0.0f, k.dims.y - 2 * r);
      int axis = static_cast<int>(k.dims.z);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ColliderShapeKind::None: break;
  }
  return nullptr;
}

size_t ShapeKeyHash::operator()(const ShapeKey& k) const {
  std::hash<float> h;
  size_t x = static_cast<size_t>(k.kind);
  for (int i = 0; i < 3; ++i) x = x * 1000003u ^ h(k.dims[i]);
  return x;
}

// The map holds weak pointers only, so a shape lives as long as its users and equal keys share it
// meanwhile.
std::shared_ptr<btCollisionShape> Physics::State::SharedShape(const ShapeKey& key) {
  // A size that is no number never equals itself: such a shape is its collider's own.
  if (!std::isfinite(key.dims.x) || !std::isfinite(key.dims.y) || !std::isfinite(key.dims.z))
    return std::shared_ptr<btCollisionShape>(MakeShape(key));
  std::weak_ptr<btCollisionShape>& slot = sharedShapes[key];
  if (auto shape = slot.lock()) return shape;
  // The deleter drops the map entry with the last user, unless the slot already holds a live shape
  // again. It captures this, so the state must outlive the shapes it hands out.
  std::shared_ptr<btCollisionShape> shape(MakeShape(key).release(), [this, key](btCollisionShape* gone) {
    delete gone;
    auto it = sharedShapes.find(key);
    if (it != sharedShapes.end() && it->second.expired()) sharedShapes.erase(it);
  });
  slot = shape;
  return shape;
}

// Leaves the body outside the world with inWorld false; it takes no part in the simulation until
// it is added again.
void Physics::State::RebuildBodyShape(BodyEntry& b) {
  b.shapeDirty = false;
  // Out of the world before its shapes go: Bullet's pair cache still refers to them.
  if (b.inWorld) dynamics->removeRigidBody(b.bt.get());
  b.inWorld = false;
  b.bt->setCollisionShape(nullptr);
  b.children.clear();
  if (b.own.empty()) {
    b.shape = std::make_unique<btEmptyShape>();
  } else if (b.own.size() == 1 && b.own[0]->scaledCenter == Vec3(0)) {
    // A lone centred collider needs no compound, and -1 marks that it has no child index.
    b.shape = MakeShape(b.own[0]->key);
    b.own[0]->childIndex = -1;
  } else {
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.own.size()));
    for (size_t i = 0; i < b.own.size(); ++i) {
      // The compound keeps raw pointers, so children owns the shapes and must live as long as it
      // does. Positions in own, children and the compound match, which lets childIndex lead from a
      // hit child back to its collider.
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

}  // namespace gemar
