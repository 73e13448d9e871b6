// The primitive meshes have the engine's sizes (scenes scale them by those)
// and well-formed geometry.
#include <gtest/gtest.h>

#include "app/draw/meshes.h"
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

}  // namespace
}  // namespace gemar::testing
