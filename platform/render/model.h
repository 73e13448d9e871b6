// glTF 2.0 models (.gltf with its files, or .glb) read into meshes on the CPU:
// every triangle primitive of the default scene, placed by its nodes, with its
// material's base-colour factor and texture. Files outside assets/ are never read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/mesh_data.h"
#include "platform/reflect/codec.h"

namespace gemar {

struct ModelPart {
  MeshData mesh;  // in the model's space; uv (0, 0) at the picture's lower left
  Color baseColor{1, 1, 1, 1};
  int textureWidth = 0, textureHeight = 0;
  std::vector<uint8_t> texture;  // RGBA, first row at the top; empty for none
};

struct Model {
  std::string path;  // under assets/, as the scene names it
  std::vector<ModelPart> parts;
  Bounds bounds;  // around every part
};
using ModelRef = std::shared_ptr<const Model>;

// Reads `relative` under `assetsDir`; null with `error` naming the file and the
// glTF field at fault when it cannot. Loaded files are kept and read again when
// they change on disk.
ModelRef LoadModel(const std::string& assetsDir, const std::string& relative, std::string& error);

// In a scene: model: models/bird.glb (a path under assets/).
template <>
struct Codec<ModelRef> : PlainCodec<ModelRef> {
  static bool Read(const YAML::Node& n, ModelRef& v, LoadContext& ctx);
  static YAML::Node Write(const ModelRef& v) { return v ? YAML::Node(v->path) : YAML::Node(YAML::NodeType::Null); }
  static bool IsSet(const ModelRef& v) { return v != nullptr; }
};

}  // namespace gemar
