// Colliders: box, sphere and capsule volumes with a centre in the object's
// local space, a trigger flag and the component's enabled flag. A collider
// without a Rigidbody on its object or an ancestor is static. Contacts need a
// body on at least one side; the physics reports them to every behaviour of
// both objects (Component::OnTriggerEnter … OnCollisionExit).
#pragma once

#include <cstdint>

#include "platform/core/bounds.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace gemar {

class Rigidbody;
struct ColliderEntry;

class Collider : public Component {
 public:
  Vec3 center{0, 0, 0};
  bool isTrigger = false;
  // Given by the physics when the collider is first added (from 1, per world):
  // contacts are ordered by it, so their order never depends on addresses.
  uint64_t physicsSequence = 0;
  // The physics' record of it while it is registered (opaque here): found
  // from the collider itself, with no look-up as copies come and go.
  ColliderEntry* physicsEntry = nullptr;

  // The body that moves this collider: on its object or the nearest ancestor.
  Rigidbody* attachedRigidbody() const;
  // The world-space box around the volume, from the object's current pose and scale.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;
  static void Bind(TypeBuilder<Collider>& t);
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  static void Bind(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  static void Bind(TypeBuilder<SphereCollider>& t);
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;  // 0 = x, 1 = y, 2 = z
  static void Bind(TypeBuilder<CapsuleCollider>& t);
};

// What a solid contact tells each side: the other collider and body, and the
// first contact point. Valid for the duration of the call only.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // its body, or nullptr when it is static
  Vec3 relativeVelocity{0, 0, 0};  // the other's velocity minus this side's
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};            // pointing from the other collider to this side
  GameObject& gameObject() const;
  Transform& transform() const;
};

}  // namespace gemar
