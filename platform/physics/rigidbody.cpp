/*
 * Turns forces and torques into either an immediate velocity change or an acceleration summed
 * until ClearPending, and enrols the body with its world's physics while it is enabled. Calls
 * between two steps add up, so their order doesn't matter.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/physics.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (isKinematic) return;
  // A mass of zero or less gives 0 here, so Force and Impulse do nothing instead of dividing by
  // zero; the other two modes still work. With mass 2, an Impulse of 10 adds 5 to the velocity.
  float invMass = mass > 0 ? 1.0f / mass : 0.0f;
  switch (mode) {
    case ForceMode::Force: pendingAcceleration_ += force * invMass; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: velocity += force * invMass; break;
    case ForceMode::VelocityChange: velocity += force; break;
  }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (isKinematic) return;
  // Bodies are treated as having unit inertia per unit mass: the shapes here are
  // small primitives and no behaviour relies on exact spin.
  float invMass = mass > 0 ? 1.0f / mass : 0.0f;
  switch (mode) {
    case ForceMode::Force: pendingAngularAcceleration_ += torque * invMass; break;
    case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
    case ForceMode::Impulse: angularVelocity += torque * invMass; break;
    case ForceMode::VelocityChange: angularVelocity += torque; break;
  }
}

void Rigidbody::OnEnable() { Physics::Of(world()).Add(*this); }
void Rigidbody::OnDisable() { Physics::Of(world()).Remove(*this); }
// Can follow OnDisable for the same body, so Remove must accept one already taken out.
void Rigidbody::OnDestroy() { Physics::Of(world()).Remove(*this); }

// The pending sums are not bound, so dumps and field copies leave them out.
void Rigidbody::Bind(TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("velocity", &Rigidbody::velocity)
      .Field("angularVelocity", &Rigidbody::angularVelocity);
}

}  // namespace gemar
