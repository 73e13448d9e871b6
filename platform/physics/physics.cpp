// Placeholder until the Bullet world lands: keeps the interface linkable so
// that behaviours can be built and unit-tested against it.
#include "platform/physics/physics.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/run/world.h"

namespace gemar {

struct Physics::State {
  Vec3 gravity{0, -9.81f, 0};
};

Physics::Physics(World& world) : world_(world), state_(std::make_unique<State>()) {}
Physics::~Physics() = default;
Physics& Physics::Of(World& world) { return world.System<Physics>(); }
Vec3 Physics::gravity() const { return state_->gravity; }
void Physics::SetGravity(Vec3 g) { state_->gravity = g; }
bool Physics::Raycast(const Ray&, RaycastHit&, float, int, bool) { return false; }
std::vector<RaycastHit> Physics::RaycastAll(const Ray&, float, int, bool) { return {}; }
void Physics::Add(Collider&) {}
void Physics::Remove(Collider&) {}
void Physics::Add(Rigidbody&) {}
void Physics::Remove(Rigidbody&) {}
Transform& RaycastHit::transform() const { return collider->transform(); }

}  // namespace gemar
