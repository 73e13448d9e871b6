/*
 * Registers colliders with their world's physics on enable, withdraws them on disable, and
 * computes their world boxes. bounds() takes a half extent chosen by concrete type and transforms
 * it afresh on each call, so nothing here needs invalidating when the object moves.
 */
#include "platform/physics/collider.h"

#include <array>

#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

namespace {
// The volume's box in the object's local space (before the centre offset).
Vec3 LocalHalfSize(const Collider& c) {
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) return box->size * 0.5f;
  if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) return Vec3(sphere->radius);
  if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    Vec3 h(capsule->radius);
    // A direction outside 0 to 2 counts as y, which also keeps h[axis] in range.
    int axis = capsule->direction >= 0 && capsule->direction <= 2 ? capsule->direction : 1;
    // Height spans the round ends, so radius 0.5 with height 0.6 still gives 0.5.
    h[axis] = std::max(capsule->radius, capsule->height * 0.5f);
    return h;
  }
  return Vec3(0);
}
}  // namespace

Bounds Collider::bounds() const {
  const Transform& t = transform();
  Vec3 h = LocalHalfSize(*this);
  Bounds b{t.TransformPoint(center), Vec3(0)};
  for (int i = 0; i < 8; ++i) {
    // Bits of i pick the signs: 5 gives +x, -y, +z. Rotation can make any corner the extreme, so
    // all eight are tried.
    Vec3 corner = center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    b.Encapsulate(t.TransformPoint(corner));
  }
  return b;
}

void Collider::OnEnable() { Physics::Of(world()).Add(*this); }
// physicsSequence survives removal, so enabling again keeps the collider's place in contact order.
void Collider::OnDisable() { Physics::Of(world()).Remove(*this); }

GameObject& Collision::gameObject() const { return collider->gameObject(); }
Transform& Collision::transform() const { return collider->transform(); }

void Collider::Bind(TypeBuilder<Collider>& t) { t.Field("center", &Collider::center).Field("isTrigger", &Collider::isTrigger); }
void BoxCollider::Bind(TypeBuilder<BoxCollider>& t) { t.Base<Collider>().Field("size", &BoxCollider::size); }
void SphereCollider::Bind(TypeBuilder<SphereCollider>& t) { t.Base<Collider>().Field("radius", &SphereCollider::radius); }
void CapsuleCollider::Bind(TypeBuilder<CapsuleCollider>& t) {
  t.Base<Collider>()
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

}  // namespace gemar
