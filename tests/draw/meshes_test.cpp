// The primitive meshes have the engine's sizes (scenes scale them by those)
// and well-formed geometry.
#include <gtest/gtest.h>

#include "app/draw/meshes.h"
#include "platform/render/shape.h"
#include "tests/support/expect_vec.h"

namespace gemar::testing {
namespace {

TEST(PrimitiveMeshes, HaveTheEngineSizesAndUnitNormals) {
  struct Case {
    Mesh mesh;
    Vec3 size;
  } cases[] = {{Mesh::Cube, {1, 1, 1}},     {Mesh::Sphere, {1, 1, 1}}, {Mesh::Capsule, {1, 2, 1}},
               {Mesh::Cylinder, {1, 2, 1}}, {Mesh::Plane, {10, 0, 10}}, {Mesh::Quad, {1, 1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mesh));
    MeshData m = BuildPrimitive(c.mesh);
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    Vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : m.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1, 1e-4);
    }
    ExpectVec(c.size, hi - lo, 1e-4f, "size");
    ExpectVec(Vec3(0), (hi + lo) / 2.0f, 1e-4f, "centred on the origin");
    for (unsigned i : m.indices) EXPECT_LT(i, m.vertices.size());
  }
  // The quad faces -z, toward a camera that looks along +z at it.
  EXPECT_EQ(BuildPrimitive(Mesh::Quad).vertices[0].normal, Vec3(0, 0, -1));
}

// Only closed surfaces, wound one way throughout, are drawn without the
// triangles that face away: culling an open or mixed one would cut holes in it.
TEST(ClosedFacing, TellsClosedSurfacesFromOpenOrMixedOnes) {
  auto shape = [](ShapeKind kind) {
    Shape s;
    s.kind = kind;
    s.size = {1, 0.4f, 0.6f};
    s.tip = 0.3f;
    s.points = {{0, 0, 0}, {1, 0.2f, 0}, {2, 0, 0.5f}};
    return BuildShape(s);
  };
  MeshData flipped = BuildPrimitive(Mesh::Cube);
  for (MeshVertex& v : flipped.vertices) v.normal = -v.normal;
  MeshData mixed = BuildPrimitive(Mesh::Cube);
  std::swap(mixed.indices[1], mixed.indices[2]);  // one triangle turned the other way
  MeshData holed = BuildPrimitive(Mesh::Sphere);
  holed.indices.erase(holed.indices.begin() + static_cast<long>(holed.indices.size() / 6 * 3), holed.indices.begin() + static_cast<long>(holed.indices.size() / 6 * 3 + 3));
  struct Case {
    const char* name;
    MeshData mesh;
    bool closed;
  } cases[] = {{"cube", BuildPrimitive(Mesh::Cube), true},       {"sphere", BuildPrimitive(Mesh::Sphere), true},
               {"capsule", BuildPrimitive(Mesh::Capsule), true}, {"cylinder", BuildPrimitive(Mesh::Cylinder), true},
               {"plane", BuildPrimitive(Mesh::Plane), false},    {"quad", BuildPrimitive(Mesh::Quad), false},
               {"ellipsoid", shape(ShapeKind::Ellipsoid), true}, {"cone", shape(ShapeKind::Cone), true},
               {"torus", shape(ShapeKind::Torus), true},         {"wing", shape(ShapeKind::Wing), true},
               {"fin", shape(ShapeKind::Fin), true},             {"ribbon", shape(ShapeKind::Ribbon), false},
               {"a cube with one triangle turned", mixed, false}, {"a sphere with a hole", holed, false},
               {"nothing", MeshData{}, false}};
  for (const Case& c : cases) EXPECT_EQ(ClosedFacing(c.mesh) != 0, c.closed) << c.name;
  // The model kit's triangles face their normals; turning the normals turns the answer.
  EXPECT_EQ(ClosedFacing(shape(ShapeKind::Ellipsoid)), 1);
  EXPECT_EQ(ClosedFacing(flipped), -ClosedFacing(BuildPrimitive(Mesh::Cube)));
}

}  // namespace
}  // namespace gemar::testing
