/*
 * Builds triangle meshes on the CPU and keeps their GPU copies. Geometry comes from
 * BuildPrimitive, BuildShape or a model's parts as MeshData; Upload copies it into buffers and
 * records what ClosedFacing says about its winding. MeshLibrary uploads the primitives when
 * constructed, and shapes and models when first asked for, then hands out references to the cached
 * copies. A GL context must be current while it is constructed, used and destroyed.
 */
#include "app/draw/meshes.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <numbers>

#include "app/draw/texture_cache.h"

namespace gemar {

namespace {

using math::kPi;

// Adds four vertices and two triangles that share the diagonal from `corner` to `corner + du +
// dv`. They wind counter-clockwise seen from the side du × dv points to, whatever `normal` says:
// the cube's first face has du × dv = +z and normal -z, so ClosedFacing counts it as wound against
// its normal.
void AddQuad(MeshData& m, Vec3 corner, Vec3 du, Vec3 dv, Vec3 normal) {
  auto base = static_cast<unsigned>(m.vertices.size());
  m.vertices.push_back({corner, normal, {0, 0}});
  m.vertices.push_back({corner + du, normal, {1, 0}});
  m.vertices.push_back({corner + du + dv, normal, {1, 1}});
  m.vertices.push_back({corner + dv, normal, {0, 1}});
  for (unsigned i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

MeshData Cube() {
  MeshData m;
  // Each face seen from outside, u to the right, v up.
  AddQuad(m, {-0.5f, -0.5f, -0.5f}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
  AddQuad(m, {0.5f, -0.5f, 0.5f}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  AddQuad(m, {0.5f, -0.5f, -0.5f}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});
  AddQuad(m, {-0.5f, -0.5f, 0.5f}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0});
  AddQuad(m, {-0.5f, 0.5f, -0.5f}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
  AddQuad(m, {-0.5f, -0.5f, 0.5f}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0});
  return m;
}

// A surface of revolution about y: profile points (radius, height) from the
// bottom to the top, with their profile normals (radial, vertical).
MeshData Revolve(const std::vector<Vec2>& profile, const std::vector<Vec2>& normals, int segments) {
  MeshData m;
  // At least two rings are needed, since v is divided by rings - 1.
  auto rings = static_cast<unsigned>(profile.size());
  for (unsigned r = 0; r < rings; ++r) {
    // Each ring has segments + 1 vertices: the last repeats the first one's position with u = 1
    // instead of 0, so a texture meets itself at the seam instead of running backwards across the
    // last segment.
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vec3 dir{std::sin(a), 0, std::cos(a)};
      Vec3 p = dir * profile[r].x + Vec3(0, profile[r].y, 0);
      Vec3 n = glm::normalize(dir * normals[r].x + Vec3(0, normals[r].y, 0));
      // v follows the ring's index and not its height, so unevenly spaced rings stretch the
      // texture.
      float v = static_cast<float>(r) / static_cast<float>(rings - 1);
      m.vertices.push_back({p, n, {static_cast<float>(s) / static_cast<float>(segments), v}});
    }
  }
  auto row = static_cast<unsigned>(segments + 1);
  for (unsigned r = 0; r + 1 < rings; ++r)
    for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s) {
      // a and b are neighbours on one ring, c and d the vertices above them. With 24 segments a
      // row is 25 vertices, so r = 1, s = 0 gives a = 25, b = 26, c = 50, d = 51.
      unsigned a = r * row + s, b = a + 1, c = a + row, d = c + 1;
      for (unsigned i : {a, b, d, a, d, c}) m.indices.push_back(i);
    }
  return m;
}

// Half a sphere's profile from angle `from` to `to` (radians from the equator),
// centred at height `y`.
void Arc(std::vector<Vec2>& p, std::vector<Vec2>& n, float radius, float y, float from, float to, int steps) {
  // Both end angles are included, giving steps + 1 points. They are appended, so several arcs can
  // be chained into one profile.
  for (int i = 0; i <= steps; ++i) {
    float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
    n.push_back({std::cos(a), std::sin(a)});
    p.push_back({radius * std::cos(a), y + radius * std::sin(a)});
  }
}

MeshData Sphere() {
  std::vector<Vec2> p, n;
  Arc(p, n, 0.5f, 0, -kPi / 2, kPi / 2, 16);
  return Revolve(p, n, 24);
}

MeshData Capsule() {
  std::vector<Vec2> p, n;
  // The lower half sphere ends at height -0.5 and the upper one starts at 0.5, both at radius 0.5.
  // Revolve joins these two rings like any others, which makes the straight side without a step of
  // its own.
  Arc(p, n, 0.5f, -0.5f, -kPi / 2, 0, 8);
  Arc(p, n, 0.5f, 0.5f, 0, kPi / 2, 8);
  return Revolve(p, n, 24);
}

MeshData Cylinder() {
  MeshData m = Revolve({{0.5f, -1}, {0.5f, 1}}, {{1, 0}, {1, 0}}, 24);
  for (float y : {-1.0f, 1.0f}) {
    // The caps get vertices of their own, because their normals point along y while the side's
    // point outwards at the same positions.
    auto centre = static_cast<unsigned>(m.vertices.size());
    Vec3 normal{0, y, 0};
    m.vertices.push_back({{0, y, 0}, normal, {0.5f, 0.5f}});
    for (int s = 0; s <= 24; ++s) {
      float a = 2 * kPi * static_cast<float>(s) / 24;
      m.vertices.push_back({{0.5f * std::sin(a), y, 0.5f * std::cos(a)}, normal, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}});
    }
    // Both caps wind counter-clockwise seen from outside, as the side does.
    for (unsigned s = 0; s < 24; ++s) {
      unsigned a = centre + 1 + s, b = centre + 2 + s;
      // Going round by increasing angle is counter-clockwise seen from above, so the bottom cap
      // swaps its two rim vertices to face down.
      if (y < 0) std::swap(a, b);
      for (unsigned i : {centre, a, b}) m.indices.push_back(i);
    }
  }
  return m;
}

MeshData Plane() {
  MeshData m;
  AddQuad(m, {-5, 0, -5}, {10, 0, 0}, {0, 0, 10}, {0, 1, 0});
  return m;
}

MeshData Quad() {
  MeshData m;
  AddQuad(m, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
  return m;
}

}  // namespace

MeshData BuildPrimitive(Mesh mesh) {
  switch (mesh) {
    case Mesh::Cube: return Cube();
    case Mesh::Sphere: return Sphere();
    case Mesh::Capsule: return Capsule();
    case Mesh::Cylinder: return Cylinder();
    case Mesh::Plane: return Plane();
    case Mesh::Quad: return Quad();
  }
  // Reached only by a value that is none of the cases above; it gets the cube.
  return Cube();
}

int ClosedFacing(const MeshData& mesh) {
  if (mesh.indices.empty()) return 0;
  // Vertices are matched by position (seams repeat them with other normals or
  // uvs), on a grid far finer than the mesh.
  Bounds box = mesh.bounds();
  // The grid step is relative to the longest side: a capsule 2 tall is matched in steps of
  // 0.00002. A mesh whose vertices all coincide has no size, and leaves here before the division
  // in `key`.
  float cell = std::max({box.size().x, box.size().y, box.size().z}) * 1e-5f;
  if (cell <= 0) return 0;
  auto key = [&](unsigned i) {
    Vec3 p = glm::round(mesh.vertices[i].position / cell);
    return std::array<long, 3>{static_cast<long>(p.x), static_cast<long>(p.y), static_cast<long>(p.z)};
  };
  // Each edge of a closed, consistently wound surface is run once each way.
  std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, int> edges;
  int with = 0, against = 0;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    unsigned i[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
    std::array<long, 3> k[3] = {key(i[0]), key(i[1]), key(i[2])};
    if (k[0] == k[1] || k[1] == k[2] || k[2] == k[0]) continue;  // a sliver at a pole covers nothing
    const MeshVertex &a = mesh.vertices[i[0]], &b = mesh.vertices[i[1]], &c = mesh.vertices[i[2]];
    // The cross product points to the side the triangle is counter-clockwise from; its sign
    // against the summed vertex normals tells whether the two agree. Zero counts as agreeing.
    float facing = glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal + b.normal + c.normal);
    (facing >= 0 ? with : against)++;
    for (int e = 0; e < 3; ++e) {
      const auto &from = k[e], &to = k[(e + 1) % 3];
      // An edge is stored under its smaller end first, adding 1 when run that way and subtracting
      // 1 when run the other way. Two neighbours that wind alike cancel to 0, while a border edge,
      // run once, leaves 1 or -1.
      if (from < to) ++edges[{from, to}];
      else --edges[{to, from}];
    }
  }
  if (with > 0 && against > 0) return 0;
  for (const auto& [edge, runs] : edges)
    if (runs != 0) return 0;
  // Both counts are 0 when every triangle was skipped as a sliver.
  return with > 0 ? 1 : against > 0 ? -1 : 0;
}

namespace {

GpuMesh Upload(const MeshData& data) {
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(2, g.buffers);
  glBindVertexArray(g.vao);
  // The vertex array records the index buffer binding itself, but the vertex buffer only through
  // the glVertexAttribPointer calls, so both buffers are bound while it is bound and it is unbound
  // last.
  glBindBuffer(GL_ARRAY_BUFFER, g.buffers[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(unsigned)), data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  g.count = static_cast<GLsizei>(data.indices.size());
  g.facing = ClosedFacing(data);
  glBindVertexArray(0);
  return g;
}

void Release(GpuMesh& g) {
  glDeleteVertexArrays(1, &g.vao);
  glDeleteBuffers(2, g.buffers);
}

}  // namespace

MeshLibrary::MeshLibrary() {
  // Each primitive sits at its enum value, which is the index Primitive() uses.
  for (int i = 0; i < kCount; ++i) primitives_[i] = Upload(BuildPrimitive(static_cast<Mesh>(i)));
}

MeshLibrary::~MeshLibrary() {
  for (GpuMesh& g : primitives_) Release(g);
  for (auto& [key, g] : shapes_) Release(g);
  for (auto& [key, m] : models_)
    for (GpuModelPart& part : m.parts) {
      Release(part.mesh);
      if (part.texture) glDeleteTextures(1, &part.texture);
    }
}

const GpuMesh& MeshLibrary::Of(const Shape& shape) {
  std::string key = shape.Key();
  auto it = shapes_.find(key);
  if (it != shapes_.end()) return it->second;
  // A std::map never moves its elements, so references handed out earlier stay valid as more
  // shapes are added.
  return shapes_.emplace(key, Upload(BuildShape(shape))).first->second;
}

const std::vector<GpuModelPart>& MeshLibrary::Of(const ModelRef& model) {
  // Models are found by address, not by content: two separate loads of the same file are uploaded
  // separately. The reference must not be null, as its parts are read on first use.
  auto it = models_.find(model.get());
  if (it != models_.end()) return it->second.parts;
  LoadedModel loaded{model, {}};
  for (const ModelPart& part : model->parts) {
    GpuModelPart gpu{Upload(part.mesh), part.baseColor, 0};
    gpu.mesh.facing = 0;  // drawn as authored: a model's materials are often double-sided
    if (!part.texture.empty()) {
      Picture picture{part.textureWidth, part.textureHeight, part.texture};
      // Only the texture's id is kept, and the library's destructor deletes it.
      gpu.texture = TextureCache::Upload(picture, true).id;
    }
    loaded.parts.push_back(gpu);
  }
  return models_.emplace(model.get(), std::move(loaded)).first->second.parts;
}

void MeshLibrary::Draw(const GpuMesh& mesh) {
  // The index buffer comes with the vertex array, so the null pointer means offset 0 in it. The
  // vertex array stays bound afterwards.
  glBindVertexArray(mesh.vao);
  glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
}

}  // namespace gemar
