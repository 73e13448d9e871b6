/*
 * Renderers join the world's visibility pass on Awake and leave it when destroyed. A mesh renderer
 * takes a local box from its model, shape or primitive, in that order. The world matrix then turns
 * it into a world-aligned box.
 */
#include "platform/render/renderer.h"

#include "platform/reflect/bind.h"
#include "platform/render/visibility.h"
#include "platform/run/world.h"

namespace gemar {

Bounds Renderer::bounds() const { return {transform().position(), Vec3(0)}; }

void Renderer::Awake() { world().System<Visibility>().Add(*this); }
void Renderer::OnDestroy() {
  // One that never joined still has slot -1, so there is nothing to remove.
  if (visibilitySlot_ >= 0) world().System<Visibility>().Remove(*this);
}

void Renderer::Bind(TypeBuilder<Renderer>& t) {
  t.Field("material", &Renderer::material).Field("sharedMaterial", &Renderer::sharedMaterial);
}

namespace {
Vec3 HalfSizeOf(Mesh mesh) {
  switch (mesh) {
    case Mesh::Cube: return {0.5f, 0.5f, 0.5f};
    case Mesh::Sphere: return {0.5f, 0.5f, 0.5f};
    case Mesh::Capsule: return {0.5f, 1, 0.5f};
    case Mesh::Cylinder: return {0.5f, 1, 0.5f};
    case Mesh::Plane: return {5, 0, 5};
    case Mesh::Quad: return {0.5f, 0.5f, 0};
  }
  return {0, 0, 0};
}
}  // namespace

Bounds MeshRenderer::bounds() const { return bounds(transform().localToWorldMatrix()); }

Bounds MeshRenderer::localBounds() const {
  if (model) return model->bounds;
  if (shape.kind != ShapeKind::None) {
    // Measuring a ribbon or strands builds the whole mesh, so that happens again only after the
    // shape changes.
    if (!(shape == boundsShape_)) {
      boundsShape_ = shape;
      shapeBounds_ = shape.LocalBounds();
    }
    return shapeBounds_;
  }
  return {Vec3(0), HalfSizeOf(mesh)};
}

Bounds MeshRenderer::bounds(const Mat4& m) const {
  Bounds local = localBounds();
  // The box of a transformed box: centre moves, extents are |M| times the half size.
  Vec3 center = Vec3(m * Vec4(local.center, 1));
  Vec3 extents{0, 0, 0};
  // Without abs, opposite signs would cancel: a unit cube turned 45° about y has x extent 0.707 ×
  // 0.5 + 0.707 × 0.5, about 0.71.
  for (int axis = 0; axis < 3; ++axis) extents += glm::abs(Vec3(m[axis])) * local.extents[axis];
  return {center, extents};
}

void MeshRenderer::Bind(TypeBuilder<MeshRenderer>& t) {
  t.Base<Renderer>().Field("mesh", &MeshRenderer::mesh).Field("shape", &MeshRenderer::shape).Field("model", &MeshRenderer::model);
}

}  // namespace gemar
