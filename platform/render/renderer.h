// Renderers: what the player draws. Each has an enabled flag (a disabled renderer
// is not drawn, its object stays active) and its own material instance.
// MeshRenderer draws one of the primitive meshes. Every renderer has world
// bounds and a seen-by-a-camera flag that the visibility pass keeps each frame.
#pragma once

#include "platform/core/bounds.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace gemar {

enum class Mesh { Cube, Sphere, Capsule, Cylinder, Plane, Quad };
template <>
struct EnumNames<Mesh> {
  static constexpr std::pair<Mesh, const char*> names[] = {{Mesh::Cube, "cube"},         {Mesh::Sphere, "sphere"},
                                                           {Mesh::Capsule, "capsule"},   {Mesh::Cylinder, "cylinder"},
                                                           {Mesh::Plane, "plane"},       {Mesh::Quad, "quad"}};
};

class Renderer : public Component {
 public:
  Material material;
  // A shared material asset drawn in place of the own one when set (its
  // changes, by TrWind for one, show on every renderer that names it).
  MaterialRef sharedMaterial;
  const Material& drawnMaterial() const { return sharedMaterial ? *sharedMaterial : material; }

  // The world-space box around what it draws; a point at the object's position
  // unless the renderer knows its extent.
  virtual Bounds bounds() const;
  // Seen by at least one camera in the last rendering pass.
  bool isVisible() const { return visible_; }

  // Starts the world's visibility pass (one per world).
  void Awake() override;
  static void Bind(TypeBuilder<Renderer>& t);

 private:
  friend class Visibility;
  bool visible_ = false;
};

class MeshRenderer : public Renderer {
 public:
  Mesh mesh = Mesh::Cube;
  // The primitive's box (cube 1, sphere Ø1, capsule and cylinder 1×2×1, plane
  // 10×10 in local x–z, quad 1×1 in local x–y) through the object's world matrix.
  Bounds bounds() const override;
  static void Bind(TypeBuilder<MeshRenderer>& t);
};

}  // namespace gemar
