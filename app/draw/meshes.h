// The primitive meshes (cube, sphere, capsule, cylinder, plane, quad) in the
// engine's sizes: cube 1 on a side, sphere 1 across, capsule and cylinder 2
// tall and 1 across along y, plane 10 × 10 facing up, quad 1 × 1 facing -z;
// and the GPU copies of the model kit's shapes and of glTF models, made once
// for the same parameters or the same loaded file.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/draw/gl.h"
#include "platform/render/mesh_data.h"
#include "platform/render/renderer.h"

namespace gemar {

// The geometry of a primitive, built on the CPU (also what the tests inspect).
MeshData BuildPrimitive(Mesh mesh);

// 1 when the mesh is a closed surface whose triangles all wind
// counter-clockwise seen from where their normals point, -1 when all wind the
// other way, 0 when it is open (a plane, a ribbon) or mixed. Only the outside
// of a closed surface can be seen, so an opaque one is drawn without its
// triangles that face away.
int ClosedFacing(const MeshData& mesh);

// One mesh in a vertex array (position 0, normal 1, uv 2).
struct GpuMesh {
  GLuint vao = 0;
  GLuint buffers[2] = {};
  GLsizei count = 0;
  int facing = 0;  // ClosedFacing of its data
};

// A model's parts on the GPU, each with its base colour and texture (0: none).
struct GpuModelPart {
  GpuMesh mesh;
  Color baseColor{1, 1, 1, 1};
  GLuint texture = 0;
};

// The primitives uploaded once into vertex arrays, and shapes and models
// uploaded on first use and kept for the drawer's life.
class MeshLibrary {
 public:
  MeshLibrary();
  ~MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;
  const GpuMesh& Primitive(Mesh mesh) const { return primitives_[static_cast<int>(mesh)]; }
  const GpuMesh& Of(const Shape& shape);
  const std::vector<GpuModelPart>& Of(const ModelRef& model);
  // Binds and draws the mesh with the current program.
  static void Draw(const GpuMesh& mesh);
  void Draw(Mesh mesh) const { Draw(Primitive(mesh)); }
  // How many shapes have been uploaded (one per distinct set of parameters).
  size_t shapeCount() const { return shapes_.size(); }

 private:
  struct LoadedModel {
    ModelRef keep;  // held, so that its address names it while it is cached
    std::vector<GpuModelPart> parts;
  };
  static constexpr int kCount = 6;
  GpuMesh primitives_[kCount];
  std::map<std::string, GpuMesh> shapes_;
  std::map<const Model*, LoadedModel> models_;
};

}  // namespace gemar
