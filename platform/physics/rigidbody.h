// Rigid bodies: the part of an object the physics moves. The body's fields are
// its whole state (velocity included), read and written by behaviours at any
// time; the physics reads them before each fixed step and writes the
// simulated pose and velocity back after it.
//   body->AddForce(dir, ForceMode::Impulse);  body->velocity = {};  body->isKinematic = true;
#pragma once

#include "platform/core/math.h"
#include "platform/reflect/codec.h"
#include "platform/scene/component.h"

namespace gemar {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
template <>
struct EnumNames<ForceMode> {
  static constexpr std::pair<ForceMode, const char*> names[] = {{ForceMode::Force, "Force"},
                                                                {ForceMode::Acceleration, "Acceleration"},
                                                                {ForceMode::Impulse, "Impulse"},
                                                                {ForceMode::VelocityChange, "VelocityChange"}};
};

class Rigidbody : public Component {
 public:
  float mass = 1;
  float drag = 0;            // linear damping per second
  float angularDrag = 0.05f;
  bool useGravity = true;
  // Moved by its transform only; pushes dynamic bodies, is not pushed.
  bool isKinematic = false;
  Vec3 velocity{0, 0, 0};
  Vec3 angularVelocity{0, 0, 0};  // radians per second, world axes

  // Force and Acceleration act over the next fixed step (and are then used
  // up); Impulse and VelocityChange change `velocity` at once. Force and
  // Impulse are divided by the mass, the other two are not. A kinematic body
  // takes no forces.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  // What the next fixed step adds to the velocity per second (forces and
  // accelerations gathered since the last step, gravity not included).
  Vec3 pendingAcceleration() const { return pendingAcceleration_; }
  Vec3 pendingAngularAcceleration() const { return pendingAngularAcceleration_; }
  // The physics calls this once it has applied them.
  void ClearPending() { pendingAcceleration_ = pendingAngularAcceleration_ = Vec3{0, 0, 0}; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;  // also when switched off: a body above may carry its colliders now
  static void Bind(TypeBuilder<Rigidbody>& t);

 private:
  Vec3 pendingAcceleration_{0, 0, 0};
  Vec3 pendingAngularAcceleration_{0, 0, 0};
};

}  // namespace gemar
