// Renderers: what the player draws. Each has an enabled flag (a disabled renderer
// is not drawn, its object stays active) and its own material instance.
// MeshRenderer draws one of the primitive meshes, a shape of the model kit or a glTF model. Every renderer has world
// bounds and a seen-by-a-camera flag that the visibility pass keeps each frame.
#pragma once

#include "platform/core/bounds.h"
#include "platform/render/material.h"
#include "platform/render/model.h"
#include "platform/render/shape.h"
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
  // The same, given the object's local-to-world matrix (the visibility pass
  // computes each transform's once per pass); a point renderer ignores it.
  virtual Bounds bounds(const Mat4& localToWorld) const { return bounds(); }
  // Seen by at least one camera in the last rendering pass.
  bool isVisible() const { return visible_; }

  // Joins the world's visibility pass (one per world), and leaves it.
  void Awake() override;
  void OnDestroy() override;
  static void Bind(TypeBuilder<Renderer>& t);

 private:
  friend class Visibility;
  bool visible_ = false;
  int visibilitySlot_ = -1;     // its place in the pass's list; -1 when not in it
  bool pendingNotice_ = false;  // the pass is putting it in order to be told
};

class MeshRenderer : public Renderer {
 public:
  Mesh mesh = Mesh::Cube;
  // Drawn in place of `mesh` when set: a model first, then a shape.
  Shape shape;
  ModelRef model;
  // The box of what it draws in its object's space: the model's, the shape's,
  // or the primitive's (cube 1, sphere Ø1, capsule and cylinder 1×2×1, plane
  // 10×10 in local x–z, quad 1×1 in local x–y).
  Bounds localBounds() const;
  // That box through the object's world matrix.
  Bounds bounds() const override;
  Bounds bounds(const Mat4& localToWorld) const override;
  static void Bind(TypeBuilder<MeshRenderer>& t);

 private:
  // A shape's box, kept while the shape stays the same (a ribbon's is measured).
  mutable Shape boundsShape_;
  mutable Bounds shapeBounds_;
};

}  // namespace gemar
