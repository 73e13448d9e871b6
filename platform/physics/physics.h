// The physics of one world, on Bullet: the simulation of bodies and colliders
// in the fixed step, contact notifications after each step, ray queries, and
// pointer presses on colliders. One per world, made on first use:
//   Physics& physics = Physics::Of(world());
//   RaycastHit hit; if (physics.Raycast(camera->ScreenPointToRay(p), hit, 10)) ...
#pragma once

#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ray.h"

namespace gemar {

class World;
class Collider;
class Rigidbody;
class Transform;

namespace layers {
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kAll = ~0;
inline constexpr int kDefaultRaycast = ~(1 << kIgnoreRaycast);
// A built-in layer's number from its name ("Default" 0, "TransparentFX" 1,
// "Ignore Raycast" 2, "Water" 4, "UI" 5), -1 for a name that is none.
int NameToLayer(std::string_view name);
}  // namespace layers

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;
  Transform& transform() const;
};

class Physics {
 public:
  explicit Physics(World& world);
  ~Physics();
  static Physics& Of(World& world);

  Vec3 gravity() const;
  void SetGravity(Vec3 g);

  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // The nearest enabled collider of an active object on a layer of `layerMask`
  // that the ray meets within `maxDistance`; triggers too unless asked not to.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = layers::kDefaultRaycast,
               bool hitTriggers = true);
  // Every such collider, nearest first.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                     int layerMask = layers::kDefaultRaycast, bool hitTriggers = true);

  // Used by the components.
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& b);
  void Remove(Rigidbody& b);

  struct State;

 private:
  World& world_;
  std::unique_ptr<State> state_;
};

}  // namespace gemar
