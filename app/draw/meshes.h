// The primitive meshes (cube, sphere, capsule, cylinder, plane, quad) in the
// engine's sizes: cube 1 on a side, sphere 1 across, capsule and cylinder 2
// tall and 1 across along y, plane 10 × 10 facing up, quad 1 × 1 facing -z.
#pragma once

#include <vector>

#include "app/draw/gl.h"
#include "platform/render/renderer.h"

namespace gemar {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<unsigned> indices;
};

// The geometry of a primitive, built on the CPU (also what the tests inspect).
MeshData BuildPrimitive(Mesh mesh);

// The primitives uploaded once into vertex arrays.
class MeshLibrary {
 public:
  MeshLibrary();
  ~MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;
  // Binds and draws the mesh with the current program (position 0, normal 1, uv 2).
  void Draw(Mesh mesh) const;

 private:
  static constexpr int kCount = 6;
  GLuint vao_[kCount] = {};
  GLuint buffers_[kCount * 2] = {};
  GLsizei counts_[kCount] = {};
};

}  // namespace gemar
