// Collider shapes for Bullet: a collider and its object's scale come down to a
// small key (kind and world-scaled sizes), and a Bullet shape is made from the
// key. Equal keys mean the shape need not be rebuilt. Internal to the physics.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/core/math.h"

class btCollisionShape;

namespace gemar {

class Collider;

enum class ColliderShapeKind { Box, Sphere, Capsule, None };  // None: a collider of no known volume, an empty box

// What a collider's Bullet shape is made from, in world-scaled units.
struct ShapeKey {
  ColliderShapeKind kind = ColliderShapeKind::Box;
  Vec3 dims{0, 0, 0};  // box: half extents; sphere: radius in x; capsule: radius, full height, axis
  bool operator==(const ShapeKey&) const = default;
};
struct ShapeKeyHash {
  size_t operator()(const ShapeKey& k) const;
};

// The kind of a box, sphere or capsule collider (found once, when it is added).
ColliderShapeKind KindOf(const Collider& c);
ShapeKey KeyOf(ColliderShapeKind kind, const Collider& c, Vec3 scale);
std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& k);

}  // namespace gemar
