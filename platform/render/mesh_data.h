// Triangle meshes on the CPU: what the drawer uploads and what the tests inspect.
// Positions in the object's space, unit normals, texture coordinates in 0…1.
#pragma once

#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/math.h"

namespace gemar {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<unsigned> indices;  // three a triangle, counter-clockwise seen from outside

  // The box around the vertices (a point at the origin when there are none).
  Bounds bounds() const {
    if (vertices.empty()) return {};
    Vec3 lo = vertices[0].position, hi = lo;
    for (const MeshVertex& v : vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    return Bounds::FromMinMax(lo, hi);
  }
};

}  // namespace gemar
