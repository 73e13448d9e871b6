/*
 * Turns a glTF file into triangle meshes in memory and keeps the results in a cache shared by all
 * callers. The scene codec checks the path and calls LoadModel, which on a cache miss has tinygltf
 * parse the file, then walks the node tree and appends one part for each triangle primitive,
 * already placed in the model's space. Bad data met during that walk throws a Fault, which Read
 * turns into an error text and a null model, so a caller gets a whole model or none.
 */
#include "platform/render/model.h"

#include <fmt/format.h>
#include <tiny_gltf.h>

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>

#include "platform/reflect/load_context.h"

namespace gemar {

namespace {

namespace fs = std::filesystem;

// Compares normalised path texts: with root "assets", the path "assets/../x.bin" becomes "x.bin"
// and fails.
bool Inside(const std::string& root, const std::string& path) {
  std::string r = fs::path(root).lexically_normal().string(), p = fs::path(path).lexically_normal().string();
  // Without the closing slash, "assets2/x.bin" would pass as lying under "assets".
  if (!r.empty() && r.back() != '/') r += '/';
  return p.compare(0, r.size(), r) == 0;
}

// The file callbacks tinygltf reads a model's own files through: only files under assets/.
// A path outside passes as there, so that the read below refuses it by name.
bool ExistsInside(const std::string& path, void* root) {
  std::error_code ec;
  return !Inside(*static_cast<std::string*>(root), path) || fs::is_regular_file(path, ec);
}
// Messages are appended with a newline because one string gathers them during a load; Read trims
// the last newline before showing it.
bool ReadInside(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* root) {
  if (!Inside(*static_cast<std::string*>(root), path)) {
    if (err) *err += "\"" + path + "\" lies outside assets/\n";
    return false;
  }
  return tinygltf::ReadWholeFile(out, err, path, nullptr);
}
// Hands the path back unexpanded, so the text that Inside tests is the one that gets opened.
std::string KeepPath(const std::string& path, void*) { return path; }
bool WriteNothing(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

// Thrown by the readers below with the glTF field at the front of the text; Read catches it and
// puts the file's name before it.
struct Fault {
  std::string what;
};

// The numbers of one accessor, `width` to an element, checked against its buffer.
std::vector<float> ReadAccessor(const tinygltf::Model& m, int index, int width, const std::string& field) {
  auto fail = [&](const std::string& why) { return Fault{field + ": " + why}; };
  if (index < 0 || index >= static_cast<int>(m.accessors.size())) throw fail(fmt::format("no accessor {}", index));
  const tinygltf::Accessor& a = m.accessors[index];
  if (a.sparse.isSparse) throw fail("sparse accessors are not read");
  int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
  if (components != width) throw fail(fmt::format("accessor {} has {} numbers an element, {} expected", index, components, width));
  int bytes = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
  if (bytes <= 0) throw fail(fmt::format("accessor {} has an unknown component type", index));
  std::vector<float> out(a.count * static_cast<size_t>(width), 0.0f);
  // An accessor without elements needs no buffer view, so it leaves before the view is checked.
  if (a.count == 0) return out;
  if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size()))
    throw fail(fmt::format("accessor {} names no buffer view", index));
  const tinygltf::BufferView& view = m.bufferViews[a.bufferView];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) throw fail(fmt::format("buffer view {} names no buffer", a.bufferView));
  const std::vector<unsigned char>& data = m.buffers[view.buffer].data;
  size_t element = static_cast<size_t>(bytes) * width;
  // A byteStride of 0 means the elements are tightly packed.
  size_t stride = view.byteStride ? view.byteStride : element;
  size_t start = view.byteOffset + a.byteOffset;
  // The view may claim more bytes than the buffer holds, so the limit is the nearer of the two
  // ends.
  size_t end = std::min(view.byteOffset + view.byteLength, data.size());
  // Dividing first keeps a huge count from overflowing the product that follows. Three elements of
  // 12 bytes from 0 in a 36-byte view pass: 2 is at most 36 / 12, and 0 + 24 + 12 is not past 36.
  // A fourth would end at 48 and is refused.
  if (stride < element || start > end || (a.count - 1) > (end - start) / stride || start + (a.count - 1) * stride + element > end)
    throw fail(fmt::format("accessor {} reads past its buffer", index));
  for (size_t i = 0; i < a.count; ++i)
    for (int c = 0; c < width; ++c) {
      // Values are copied out with memcpy below because this address need not be aligned for their
      // type.
      const unsigned char* p = &data[start + i * stride + static_cast<size_t>(c) * bytes];
      float v = 0;
      switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, p, 4); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = *p; if (a.normalized) v /= 255.0f; break;
        // Signed bytes reach down to -128, and -128 / 127 is about -1.008, hence the clamp to -1.
        // The signed shorts below need it for the same reason.
        case TINYGLTF_COMPONENT_TYPE_BYTE: v = static_cast<float>(static_cast<int8_t>(*p)); if (a.normalized) v = std::max(v / 127.0f, -1.0f); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { uint16_t s; std::memcpy(&s, p, 2); v = s; if (a.normalized) v /= 65535.0f; break; }
        case TINYGLTF_COMPONENT_TYPE_SHORT: { int16_t s; std::memcpy(&s, p, 2); v = s; if (a.normalized) v = std::max(v / 32767.0f, -1.0f); break; }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { uint32_t s; std::memcpy(&s, p, 4); v = static_cast<float>(s); break; }
        default: throw fail(fmt::format("accessor {} has a component type that is not read", index));
      }
      if (!std::isfinite(v)) throw fail(fmt::format("accessor {} holds a number that is not finite", index));
      out[i * width + c] = v;
    }
  return out;
}

// The node's transform relative to its parent. A full matrix wins; otherwise translation, rotation
// and scale are multiplied in that order, so a point is scaled first and moved last. Parts left
// out count as identity.
Mat4 NodeMatrix(const tinygltf::Node& n) {
  if (n.matrix.size() == 16) {
    Mat4 m;
    // Both glTF and glm store columns first, so number 12 lands in m[3][0], the x of the
    // translation.
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = static_cast<float>(n.matrix[i]);
    return m;
  }
  Mat4 m(1);
  if (n.translation.size() == 3) m = glm::translate(m, Vec3(n.translation[0], n.translation[1], n.translation[2]));
  // glTF stores a quaternion as x, y, z, w, while this constructor takes w first.
  if (n.rotation.size() == 4)
    m *= glm::mat4_cast(Quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                             static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
  if (n.scale.size() == 3) m = glm::scale(m, Vec3(n.scale[0], n.scale[1], n.scale[2]));
  return m;
}

// Fills in the part's base colour and its texture as RGBA. A primitive without a material, or a
// material without a texture, keeps the part's defaults; an index that points nowhere throws.
void ReadTexture(const tinygltf::Model& m, int material, ModelPart& part, const std::string& field) {
  if (material < 0) return;
  if (material >= static_cast<int>(m.materials.size())) throw Fault{fmt::format("{}.material: no material {}", field, material)};
  const auto& pbr = m.materials[material].pbrMetallicRoughness;
  std::string at = fmt::format("materials[{}].pbrMetallicRoughness", material);
  if (pbr.baseColorFactor.size() == 4)
    part.baseColor = Color(pbr.baseColorFactor[0], pbr.baseColorFactor[1], pbr.baseColorFactor[2], pbr.baseColorFactor[3]);
  int t = pbr.baseColorTexture.index;
  if (t < 0) return;
  if (t >= static_cast<int>(m.textures.size())) throw Fault{fmt::format("{}.baseColorTexture: no texture {}", at, t)};
  int source = m.textures[t].source;
  if (source < 0 || source >= static_cast<int>(m.images.size())) throw Fault{fmt::format("textures[{}].source: no image {}", t, source)};
  const tinygltf::Image& image = m.images[source];
  size_t pixels = static_cast<size_t>(std::max(0, image.width)) * static_cast<size_t>(std::max(0, image.height));
  // The loop below trusts the picture's width, height and component count, so the pixel data must
  // be at least that long.
  if (pixels == 0 || image.bits != 8 || image.component < 1 || image.component > 4 ||
      image.image.size() < pixels * static_cast<size_t>(image.component))
    throw Fault{fmt::format("images[{}]: not a picture that can be read", source)};
  part.textureWidth = image.width;
  part.textureHeight = image.height;
  part.texture.resize(pixels * 4);
  for (size_t i = 0; i < pixels; ++i) {
    const unsigned char* p = &image.image[i * image.component];
    // One or two components mean grey, or grey with alpha: the pair (200, 128) becomes (200, 200,
    // 200, 128). With three or four, this value is red.
    unsigned char grey = p[0];
    part.texture[i * 4 + 0] = grey;
    part.texture[i * 4 + 1] = image.component >= 3 ? p[1] : grey;
    part.texture[i * 4 + 2] = image.component >= 3 ? p[2] : grey;
    part.texture[i * 4 + 3] = image.component == 4 ? p[3] : image.component == 2 ? p[1] : 255;
  }
}

// Appends one part to the output, with positions and normals already moved by `place`. A mesh used
// by two nodes is therefore stored twice, once for each placement.
void ReadPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& prim, const Mat4& place, const std::string& field, Model& out) {
  if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return;  // points and lines are not drawn
  auto attr = [&](const char* name) {
    auto it = prim.attributes.find(name);
    return it == prim.attributes.end() ? -1 : it->second;
  };
  int position = attr("POSITION");
  if (position < 0) throw Fault{field + ".attributes.POSITION: missing"};
  std::vector<float> p = ReadAccessor(m, position, 3, field + ".attributes.POSITION");
  size_t count = p.size() / 3;
  std::vector<float> n, uv;
  if (attr("NORMAL") >= 0) n = ReadAccessor(m, attr("NORMAL"), 3, field + ".attributes.NORMAL");
  if (attr("TEXCOORD_0") >= 0) uv = ReadAccessor(m, attr("TEXCOORD_0"), 2, field + ".attributes.TEXCOORD_0");
  // The vertex loop indexes all three arrays with one counter, so an array that is present must
  // cover every vertex.
  if ((!n.empty() && n.size() != p.size()) || (!uv.empty() && uv.size() / 2 != count))
    throw Fault{field + ".attributes: NORMAL or TEXCOORD_0 does not match POSITION's count"};
  ModelPart part;
  std::vector<unsigned>& indices = part.mesh.indices;
  if (prim.indices >= 0) {
    for (float i : ReadAccessor(m, prim.indices, 1, field + ".indices")) {
      // Checked here because the indices later address the vertex array directly when normals are
      // built.
      if (i < 0 || i >= static_cast<float>(count)) throw Fault{field + ".indices: an index past the last vertex"};
      indices.push_back(static_cast<unsigned>(i));
    }
  } else {
    for (size_t i = 0; i < count; ++i) indices.push_back(static_cast<unsigned>(i));
  }
  // Drops a trailing incomplete triangle: 7 indices become 6. The face loop below reads them in
  // threes.
  indices.resize(indices.size() / 3 * 3);
  // The inverse transpose keeps normals perpendicular under uneven scale. With x scaled by 2, the
  // normal (1, 1, 0) turns into (0.5, 1, 0); its length is put right further down.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(place)));
  part.mesh.vertices.resize(count);
  for (size_t i = 0; i < count; ++i) {
    MeshVertex& v = part.mesh.vertices[i];
    v.position = Vec3(place * Vec4(p[i * 3], p[i * 3 + 1], p[i * 3 + 2], 1));
    if (!n.empty()) v.normal = normalMatrix * Vec3(n[i * 3], n[i * 3 + 1], n[i * 3 + 2]);
    if (!uv.empty()) v.uv = {uv[i * 2], 1 - uv[i * 2 + 1]};  // glTF's v runs down the picture
  }
  if (n.empty())  // smooth normals from the faces
    for (size_t t = 0; t < indices.size(); t += 3) {
      MeshVertex &a = part.mesh.vertices[indices[t]], &b = part.mesh.vertices[indices[t + 1]], &c = part.mesh.vertices[indices[t + 2]];
      // Left at its full length, twice the triangle's area, so larger faces weigh more in a shared
      // vertex's normal.
      Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      a.normal += face, b.normal += face, c.normal += face;
    }
  // A normal too short to normalise, as for a vertex no face uses when normals are built from
  // faces, points up instead.
  for (MeshVertex& v : part.mesh.vertices) v.normal = glm::length(v.normal) > 1e-12f ? glm::normalize(v.normal) : Vec3(0, 1, 0);
  ReadTexture(m, prim.material, part, field);
  out.parts.push_back(std::move(part));
}

// Goes depth first, multiplying each node's matrix onto its parent's, and reads the primitives of
// any mesh it meets.
void ReadNode(const tinygltf::Model& m, int index, const Mat4& parent, int depth, Model& out) {
  if (index < 0 || index >= static_cast<int>(m.nodes.size())) throw Fault{fmt::format("nodes: no node {}", index)};
  // Roots start at depth 0. A child list that leads back to an ancestor would otherwise recurse
  // without end.
  if (depth > 64) throw Fault{fmt::format("nodes[{}].children: the nodes form a loop", index)};
  const tinygltf::Node& node = m.nodes[index];
  Mat4 place = parent * NodeMatrix(node);
  if (node.mesh >= 0) {
    if (node.mesh >= static_cast<int>(m.meshes.size())) throw Fault{fmt::format("nodes[{}].mesh: no mesh {}", index, node.mesh)};
    const auto& prims = m.meshes[node.mesh].primitives;
    for (size_t i = 0; i < prims.size(); ++i) ReadPrimitive(m, prims[i], place, fmt::format("meshes[{}].primitives[{}]", node.mesh, i), out);
  }
  for (int child : node.children) ReadNode(m, child, place, depth + 1, out);
}

// Parses and converts one file without looking at the cache. `error` is set on each path that
// returns null.
ModelRef Read(const std::string& assetsDir, const std::string& relative, std::string& error) {
  std::string full = (fs::path(assetsDir) / relative).string();
  std::string root = fs::path(assetsDir).lexically_normal().string();
  tinygltf::TinyGLTF loader;
  // The callbacks hold a pointer to `root`, so it must live as long as the loader uses them.
  loader.SetFsCallbacks({&ExistsInside, &KeepPath, &ReadInside, &WriteNothing, &root});
  tinygltf::Model m;
  std::string err, warn;
  bool binary = fs::path(relative).extension() == ".glb";
  bool ok = false;
  try {
    ok = binary ? loader.LoadBinaryFromFile(&m, &err, &warn, full) : loader.LoadASCIIFromFile(&m, &err, &warn, full);
  } catch (const std::exception& e) {
    // An exception leaves `ok` false, so it takes the same way out as an ordinary parse failure.
    err = e.what();
  }
  if (!ok) {
    while (!err.empty() && err.back() == '\n') err.pop_back();
    error = relative + ": " + (err.empty() ? "not a glTF 2.0 file" : err);
    return nullptr;
  }
  auto model = std::make_shared<Model>();
  model->path = relative;
  try {
    if (!m.scenes.empty()) {
      // A missing or out-of-range default scene falls back to the first one.
      int scene = m.defaultScene >= 0 && m.defaultScene < static_cast<int>(m.scenes.size()) ? m.defaultScene : 0;
      for (int node : m.scenes[scene].nodes) ReadNode(m, node, Mat4(1), 0, *model);
    } else {
      // Without scenes no node places anything, so every mesh is taken where it stands.
      for (size_t i = 0; i < m.meshes.size(); ++i)
        for (size_t j = 0; j < m.meshes[i].primitives.size(); ++j)
          ReadPrimitive(m, m.meshes[i].primitives[j], Mat4(1), fmt::format("meshes[{}].primitives[{}]", i, j), *model);
    }
  } catch (const Fault& f) {
    error = relative + ": " + f.what;
    return nullptr;
  }
  if (model->parts.empty()) {
    error = relative + ": meshes: no triangles to draw";
    return nullptr;
  }
  // Starts from the first part's box, as an empty box would pull the origin into the bounds.
  model->bounds = model->parts[0].mesh.bounds();
  for (const ModelPart& part : model->parts) {
    Bounds b = part.mesh.bounds();
    model->bounds.Encapsulate(b.min());
    model->bounds.Encapsulate(b.max());
  }
  return model;
}

}  // namespace

ModelRef LoadModel(const std::string& assetsDir, const std::string& relative, std::string& error) {
  struct Entry {
    fs::file_time_type time;
    uintmax_t size = 0;
    ModelRef model;
  };
  static std::mutex mutex;
  static std::map<std::string, Entry> cache;
  std::string full = (fs::path(assetsDir) / relative).string();
  std::error_code ec;
  auto time = fs::last_write_time(full, ec);
  // Asked only when the time was read, since a successful file_size would clear `ec` and hide the
  // first failure.
  uintmax_t size = ec ? 0 : fs::file_size(full, ec);
  if (ec) {
    error = relative + ": the file cannot be read";
    return nullptr;
  }
  // Held through the read as well, so two threads asking for the same file parse it once.
  std::lock_guard lock(mutex);
  auto it = cache.find(full);
  if (it != cache.end() && it->second.time == time && it->second.size == size) return it->second.model;
  ModelRef model = Read(assetsDir, relative, error);
  // Failures are not kept, so the next call tries again. Replacing an entry leaves earlier holders
  // with their old model, which their shared pointer keeps alive.
  if (model) cache[full] = {time, size, model};
  return model;
}

bool Codec<ModelRef>::Read(const YAML::Node& n, ModelRef& v, LoadContext& ctx) {
  std::string rel;
  if (!Codec<std::string>::Read(n, rel, ctx)) return false;
  // An empty path is valid and means no model.
  if (rel.empty()) {
    v = nullptr;
    return true;
  }
  std::string ext = fs::path(rel).extension().string();
  if (ext != ".gltf" && ext != ".glb") {
    ctx.Error(n, "model \"" + rel + "\" must be a .gltf or .glb file");
    return false;
  }
  std::string full = ctx.Asset(n, rel);
  if (full.empty()) return false;
  std::string error;
  // Recovers the assets folder by cutting `rel` off the end of `full`: "assets/models/bird.glb"
  // without its last 15 characters leaves "assets/". This relies on `full` ending in exactly
  // `rel`.
  v = LoadModel(full.substr(0, full.size() - rel.size()), rel, error);
  if (!v) ctx.Error(n, "model " + error);
  return v != nullptr;
}

}  // namespace gemar
