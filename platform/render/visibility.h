// The visibility pass: after LateUpdate each frame, every renderer is tested
// against the view volume of every enabled camera of an active object. A
// renderer that comes into view hears OnBecameVisible on every component of its
// object; one that was seen and no longer is (also when disabled or
// deactivated) hears OnBecameInvisible. One per world, made by the first renderer
// or camera; renderers and cameras join it when they wake and leave when they go,
// so the pass looks at them alone and never at the rest of the scene.
#pragma once

#include <array>
#include <unordered_map>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/math.h"
#include "platform/scene/object.h"

namespace gemar {

class World;
class Renderer;
class Camera;
class Component;
class Transform;

class Visibility {
 public:
  explicit Visibility(World& world);
  // Runs the pass now (the render phase calls it every frame).
  void Run();

  // A camera's view volume as six planes (x·n + d ≥ 0 inside).
  using Frustum = std::array<Vec4, 6>;
  static Frustum FrustumOf(const Camera& camera);
  static bool Intersects(const Frustum& f, const Bounds& b);

  void Add(Renderer& r);
  void Remove(Renderer& r);
  void Add(Camera& c);
  void Remove(Camera& c);

 private:
  // Puts the renderers told in one pass in scene order (objects in creation
  // order, components in their order), as a scan of the scene would find them.
  void SortChanged();
  // A transform's local-to-world matrix, computed once per pass (parents shared).
  const Mat4& WorldOf(const Transform& t);

  World& world_;
  std::vector<Renderer*> renderers_;  // awake and not destroyed, in no particular order
  size_t seen_ = 0;                    // of them, how many are marked seen
  std::vector<Camera*> cameras_;
  std::vector<Frustum> frustums_;
  std::unordered_map<const Transform*, Mat4> worlds_;  // this pass's
  std::vector<Handle<Renderer>> changed_;
  std::vector<Handle<Component>> targets_;
};

}  // namespace gemar
