#include "platform/render/shape.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gemar {

namespace {

using math::kPi;

float Frac(int i, int n) { return static_cast<float>(i) / static_cast<float>(n); }

// Two triangles a cell over a grid of rows × cols vertices laid out row after row.
void GridIndices(MeshData& m, unsigned first, int rows, int cols) {
  auto row = static_cast<unsigned>(cols);
  for (unsigned r = 0; r + 1 < static_cast<unsigned>(rows); ++r)
    for (unsigned c = 0; c + 1 < row; ++c) {
      unsigned a = first + r * row + c, b = a + 1, d = a + row + 1, e = a + row;
      for (unsigned i : {a, b, d, a, d, e}) m.indices.push_back(i);
    }
}

// Turns every triangle to face the way its vertex normals point, so that each
// builder only has to get its normals right.
void OrientTriangles(MeshData& m) {
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &c = m.vertices[m.indices[t + 2]];
    Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::dot(face, a.normal + b.normal + c.normal) < 0) std::swap(m.indices[t + 1], m.indices[t + 2]);
  }
}

// Scales a shape built at unit size to its box (normals by the inverse scale).
void Fit(MeshData& m, Vec3 scale) {
  for (MeshVertex& v : m.vertices) {
    v.position *= scale;
    v.normal = glm::normalize(v.normal / scale);
  }
}

// A surface of revolution about y from profile points (radius, height), bottom
// to top, with their profile normals (radial, vertical).
MeshData Revolve(const std::vector<Vec2>& profile, const std::vector<Vec2>& normals, int segments) {
  MeshData m;
  auto rings = static_cast<int>(profile.size());
  // v runs along the profile by length, so markings keep their proportions.
  std::vector<float> along(profile.size(), 0);
  for (size_t r = 1; r < profile.size(); ++r) along[r] = along[r - 1] + glm::length(profile[r] - profile[r - 1]);
  float total = along.back() > 0 ? along.back() : 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * Frac(s, segments);
      Vec3 dir{std::sin(a), 0, std::cos(a)};
      Vec3 n = glm::normalize(dir * normals[r].x + Vec3(0, normals[r].y, 0));
      m.vertices.push_back({dir * profile[r].x + Vec3(0, profile[r].y, 0), n, {Frac(s, segments), along[r] / total}});
    }
  GridIndices(m, 0, rings, segments + 1);
  return m;
}

// A quarter or half circle of the profile, from angle `from` to `to` (radians
// from the equator), centred at height `y`.
void Arc(std::vector<Vec2>& p, std::vector<Vec2>& n, float radius, float y, float from, float to, int steps) {
  for (int i = 0; i <= steps; ++i) {
    float a = from + (to - from) * Frac(i, steps);
    n.push_back({std::cos(a), std::sin(a)});
    p.push_back({radius * std::cos(a), y + radius * std::sin(a)});
  }
}

MeshData Ellipsoid(const Shape& s) {
  std::vector<Vec2> p, n;
  Arc(p, n, 0.5f, 0, -kPi / 2, kPi / 2, std::max(4, s.segments / 2));
  MeshData m = Revolve(p, n, s.segments);
  Fit(m, s.size);
  return m;
}

// Round ends of the shape's width; a capsule no longer than it is wide is an ellipsoid.
MeshData Capsule(const Shape& s) {
  float length = s.size.y / s.size.x;  // in widths
  if (length <= 1) return Ellipsoid(s);
  std::vector<Vec2> p, n;
  int steps = std::max(2, s.segments / 4);
  Arc(p, n, 0.5f, -(length / 2 - 0.5f), -kPi / 2, 0, steps);
  Arc(p, n, 0.5f, length / 2 - 0.5f, 0, kPi / 2, steps);
  MeshData m = Revolve(p, n, s.segments);
  Fit(m, {s.size.x, s.size.x, s.size.z});
  return m;
}

// Base down, tip up; a blunt tip gets a cap.
MeshData Cone(const Shape& s) {
  float top = 0.5f * s.tip;
  Vec2 side = glm::normalize(Vec2(1, 0.5f - top));
  std::vector<Vec2> p{{0, -0.5f}, {0.5f, -0.5f}, {0.5f, -0.5f}, {top, 0.5f}};
  std::vector<Vec2> n{{0, -1}, {0, -1}, side, side};
  if (top > 0) {
    p.insert(p.end(), {{top, 0.5f}, {0, 0.5f}});
    n.insert(n.end(), {{0, 1}, {0, 1}});
  }
  MeshData m = Revolve(p, n, s.segments);
  Fit(m, s.size);
  return m;
}

// The ring lies in x–z around y; `thickness` is the tube's radius over the ring's.
MeshData Torus(const Shape& s) {
  MeshData m;
  float t = s.thickness;
  int around = s.segments, tube = std::max(6, s.segments / 2);
  for (int j = 0; j <= tube; ++j)
    for (int i = 0; i <= around; ++i) {
      float a = 2 * kPi * Frac(i, around), b = 2 * kPi * Frac(j, tube);
      Vec3 centre{std::sin(a), 0, std::cos(a)};
      Vec3 d = centre * std::cos(b) + Vec3(0, std::sin(b), 0);
      m.vertices.push_back({centre + d * t, d, {Frac(i, around), Frac(j, tube)}});
    }
  GridIndices(m, 0, tube + 1, around + 1);
  Fit(m, {s.size.x / (2 * (1 + t)), s.size.y / (2 * t), s.size.z / (2 * (1 + t))});
  return m;
}

// A thin blade: span along +x from the root at the origin, chord along z (the
// leading edge at +z), thickest along the middle of the chord, its tip trailing
// back by the sweep and bending up by the curve. u runs along the span, v along
// the chord from the leading edge, the same on both faces.
MeshData Wing(const Shape& s) {
  float span = s.size.x, rootChord = s.size.z, thick = s.size.y;
  float back = std::tan(glm::radians(s.sweep)) * span, rise = s.curve * span;
  // Over the last `round` of the span the chord shrinks as a quarter ellipse
  // does, so the outline closes in a smooth lobe instead of a square tip.
  float round = std::clamp(s.round, 0.0f, 1.0f);
  auto rounding = [&](float u) {
    if (round <= 0 || u <= 1 - round) return 1.0f;
    float w = (u - (1 - round)) / round;
    return std::sqrt(std::max(0.0f, 1 - w * w));
  };
  auto at = [&](float u, float v, float side) {
    float chord = rootChord * (1 + (s.taper - 1) * u) * rounding(u);
    float half = 0.5f * thick * (chord / rootChord) * std::sin(kPi * v);
    return Vec3(span * u, rise * u * u + side * half, -back * u + chord * (0.5f - v));
  };
  MeshData m;
  int along = std::max(2, s.segments / 2), across = std::max(4, s.segments / 2 & ~1);
  for (float side : {1.0f, -1.0f}) {
    auto first = static_cast<unsigned>(m.vertices.size());
    for (int j = 0; j <= across; ++j)
      for (int i = 0; i <= along; ++i) {
        // A rounded tip gets its samples closer together where the outline turns.
        float u = round > 0 ? 1 - (1 - Frac(i, along)) * (1 - Frac(i, along)) : Frac(i, along), v = Frac(j, across);
        constexpr float e = 1e-3f;
        Vec3 du = at(std::min(u + e, 1.0f), v, side) - at(std::max(u - e, 0.0f), v, side);
        Vec3 dv = at(u, std::min(v + e, 1.0f), side) - at(u, std::max(v - e, 0.0f), side);
        Vec3 face = glm::cross(du, dv);
        // The point a rounded tip closes to has no chord to lie along: it faces up or down.
        Vec3 n = glm::length(face) > 1e-12f ? glm::normalize(face) * side : Vec3(0, side, 0);
        m.vertices.push_back({at(u, v, side), n, {u, v}});
      }
    GridIndices(m, first, across + 1, along + 1);
  }
  // The root and tip sections closed by flat caps.
  for (float u : {0.0f, 1.0f}) {
    Vec3 normal{u == 0 ? -1.0f : 1.0f, 0, 0};
    auto centre = static_cast<unsigned>(m.vertices.size());
    Vec3 mid = (at(u, 0.5f, 1) + at(u, 0.5f, -1)) * 0.5f;
    m.vertices.push_back({mid, normal, {u, 0.5f}});
    for (float side : {1.0f, -1.0f})
      for (int j = 0; j <= across; ++j) {
        float v = Frac(side > 0 ? j : across - j, across);
        m.vertices.push_back({at(u, v, side), normal, {u, v}});
      }
    auto ring = static_cast<unsigned>(2 * (across + 1));
    for (unsigned k = 0; k < ring; ++k)
      for (unsigned i : {centre, centre + 1 + k, centre + 1 + (k + 1) % ring}) m.indices.push_back(i);
  }
  return m;
}

// A fin is a wing turned a quarter about x: the chord along y (leading edge up),
// the thickness and the bend along -z.
MeshData Fin(const Shape& s) {
  MeshData m = Wing(s);
  for (MeshVertex& v : m.vertices) {
    v.position = {v.position.x, v.position.z, -v.position.y};
    v.normal = {v.normal.x, v.normal.z, -v.normal.y};
  }
  return m;
}

Vec3 CatmullRom(const std::vector<Vec3>& p, float t) {
  int last = static_cast<int>(p.size()) - 1;
  int i = std::clamp(static_cast<int>(t), 0, last - 1);
  float f = t - static_cast<float>(i);
  Vec3 p0 = p[std::max(i - 1, 0)], p1 = p[i], p2 = p[i + 1], p3 = p[std::min(i + 2, last)];
  return 0.5f * ((2.0f * p1) + (p2 - p0) * f + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * f * f +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * f * f * f);
}

// Samples of the smooth line through the points, from its start to `reach`
// (a fraction of it), as many as the shape's segments (at least one a point).
std::vector<Vec3> SmoothLine(const Shape& s, float reach = 1) {
  int spans = static_cast<int>(s.points.size()) - 1;
  int samples = std::max(spans, s.segments) + 1;
  std::vector<Vec3> line;
  for (int k = 0; k < samples; ++k) line.push_back(CatmullRom(s.points, static_cast<float>(spans) * reach * Frac(k, samples - 1)));
  return line;
}

// A flat strip along a smooth line through the points, lying as level as the
// line allows; u along its length, v across.
MeshData Ribbon(const Shape& s) {
  MeshData m;
  if (s.points.size() < 2) return m;
  std::vector<Vec3> line = SmoothLine(s);
  std::vector<float> along(line.size(), 0);
  for (size_t k = 1; k < line.size(); ++k) along[k] = along[k - 1] + glm::length(line[k] - line[k - 1]);
  float total = along.back() > 0 ? along.back() : 1;
  Vec3 lastAcross{1, 0, 0};
  for (size_t k = 0; k < line.size(); ++k) {
    Vec3 tangent = line[std::min(k + 1, line.size() - 1)] - line[k > 0 ? k - 1 : 0];
    Vec3 across = glm::cross(tangent, Vec3(0, 1, 0));
    // A stretch that runs straight up keeps the way the strip lay before it.
    across = glm::length(across) > 1e-6f ? glm::normalize(across) : lastAcross;
    lastAcross = across;
    Vec3 n = glm::length(tangent) > 1e-9f ? glm::normalize(glm::cross(across, tangent)) : Vec3(0, 1, 0);
    for (float side : {-0.5f, 0.5f})
      m.vertices.push_back({line[k] + across * (side * s.width), n, {along[k] / total, side + 0.5f}});
  }
  GridIndices(m, 0, static_cast<int>(line.size()), 2);
  return m;
}

// A fixed variation 0…1 for strand `i` (its length, where it strays): the same
// bundle every time, without the engine's random numbers.
float StrandJitter(int i, uint32_t salt) {
  uint32_t h = static_cast<uint32_t>(i) * 0x9e3779b1u ^ salt * 0x85ebca77u;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// Hair: `count` thin tubes, each tapering from the root thickness to a point,
// following the smooth line through the points. They stand side by side along
// `spread` (centred on the first point), each a little shorter or longer, their
// tips straying apart by `fan`. u runs along a strand, v across the bundle (so
// stripes along v colour each strand its own way); round the tube v stays.
MeshData Strands(const Shape& s) {
  MeshData m;
  if (s.points.size() < 2) return m;
  constexpr int kSides = 6;
  float length = 0;
  std::vector<Vec3> middle = SmoothLine(s);
  for (size_t k = 1; k < middle.size(); ++k) length += glm::length(middle[k] - middle[k - 1]);
  for (int i = 0; i < s.count; ++i) {
    float across = s.count == 1 ? 0.5f : Frac(i, s.count - 1);
    std::vector<Vec3> line = SmoothLine(s, 1 - 0.3f * StrandJitter(i, 1));
    auto samples = static_cast<int>(line.size());
    // Each strand strays its own way, more toward its tip.
    float a = 2 * kPi * StrandJitter(i, 2), stray = s.fan * length * (0.4f + 0.6f * StrandJitter(i, 3));
    Vec3 tangent = glm::length(line[1] - line[0]) > 1e-9f ? glm::normalize(line[1] - line[0]) : Vec3(0, -1, 0);
    Vec3 normal = glm::normalize(glm::cross(tangent, std::abs(tangent.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
    auto first = static_cast<unsigned>(m.vertices.size());
    for (int k = 0; k < samples; ++k) {
      float t = Frac(k, samples - 1);
      Vec3 next = line[std::min(k + 1, samples - 1)] - line[std::max(k - 1, 0)];
      if (glm::length(next) > 1e-9f) tangent = glm::normalize(next);
      // The frame is carried along the strand so the tube does not twist.
      Vec3 carried = normal - tangent * glm::dot(normal, tangent);
      if (glm::length(carried) > 1e-6f) normal = glm::normalize(carried);
      Vec3 binormal = glm::cross(tangent, normal);
      Vec3 centre = line[k] + s.spread * (across - 0.5f) + (normal * std::cos(a) + binormal * std::sin(a)) * (stray * t * t);
      float radius = 0.5f * s.width * (1 - t);
      for (int j = 0; j <= kSides; ++j) {
        float b = 2 * kPi * Frac(j, kSides);
        Vec3 out = normal * std::cos(b) + binormal * std::sin(b);
        m.vertices.push_back({centre + out * radius, out, {t, across}});
      }
    }
    GridIndices(m, first, samples, kSides + 1);
  }
  return m;
}

}  // namespace

MeshData BuildShape(const Shape& shape) {
  MeshData m;
  switch (shape.kind) {
    case ShapeKind::None: return m;
    case ShapeKind::Ellipsoid: m = Ellipsoid(shape); break;
    case ShapeKind::Capsule: m = Capsule(shape); break;
    case ShapeKind::Cone: m = Cone(shape); break;
    case ShapeKind::Torus: m = Torus(shape); break;
    case ShapeKind::Wing: m = Wing(shape); break;
    case ShapeKind::Fin: m = Fin(shape); break;
    case ShapeKind::Ribbon: m = Ribbon(shape); break;
    case ShapeKind::Strands: m = Strands(shape); break;
  }
  OrientTriangles(m);
  return m;
}

std::string Shape::Key() const {
  std::string key = fmt::format("{} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {} {}", static_cast<int>(kind), size.x, size.y,
                                size.z, segments, tip, thickness, taper, sweep, curve, width, round, count, spread.x, spread.y,
                                spread.z, fan);
  for (Vec3 p : points) key += fmt::format(" {} {} {}", p.x, p.y, p.z);
  return key;
}

Bounds Shape::LocalBounds() const {
  switch (kind) {
    case ShapeKind::None: return {};
    case ShapeKind::Ribbon:
    case ShapeKind::Strands: return BuildShape(*this).bounds();
    case ShapeKind::Wing:
    case ShapeKind::Fin: {
      // The root's and the tip's chords bound the blade; the bend and the
      // thickness bound it up and down.
      float span = size.x, back = std::tan(glm::radians(sweep)) * span, rise = curve * span;
      float half = 0.5f * size.y * std::max(1.0f, taper);
      Vec3 lo{0, std::min(0.0f, rise) - half, std::min(-size.z / 2, -back - taper * size.z / 2)};
      Vec3 hi{span, std::max(0.0f, rise) + half, std::max(size.z / 2, -back + taper * size.z / 2)};
      // A fin's (x, y, z) is the wing's (x, z, -y).
      if (kind == ShapeKind::Fin) return Bounds::FromMinMax({lo.x, lo.z, -hi.y}, {hi.x, hi.z, -lo.y});
      return Bounds::FromMinMax(lo, hi);
    }
    default: return {Vec3(0), size * 0.5f};
  }
}

namespace {

bool Positive(const YAML::Node& at, float v, const char* what, LoadContext& ctx) {
  if (v > 0) return true;
  ctx.Error(at, fmt::format("shape {} must be above 0", what));
  return false;
}

}  // namespace

bool Codec<Shape>::Read(const YAML::Node& n, Shape& s, LoadContext& ctx) {
  if (!n.IsMap()) {
    ctx.Error(n, "expected a shape {kind: ellipsoid, size: [x, y, z], ...}");
    return false;
  }
  s = Shape{};
  if (!n["kind"]) {
    ctx.Error(n, "a shape needs its kind: ellipsoid, capsule, cone, torus, wing, fin, ribbon or strands");
    return false;
  }
  bool ok = true;
  for (auto kv : n) {
    std::string key = kv.first.as<std::string>("");
    const YAML::Node& v = kv.second;
    if (key == "kind") ok &= Codec<ShapeKind>::Read(v, s.kind, ctx);
    else if (key == "size") ok &= Codec<Vec3>::Read(v, s.size, ctx);
    else if (key == "segments") ok &= Codec<int>::Read(v, s.segments, ctx);
    else if (key == "tip") ok &= Codec<float>::Read(v, s.tip, ctx);
    else if (key == "thickness") ok &= Codec<float>::Read(v, s.thickness, ctx);
    else if (key == "taper") ok &= Codec<float>::Read(v, s.taper, ctx);
    else if (key == "sweep") ok &= Codec<float>::Read(v, s.sweep, ctx);
    else if (key == "curve") ok &= Codec<float>::Read(v, s.curve, ctx);
    else if (key == "points") ok &= Codec<std::vector<Vec3>>::Read(v, s.points, ctx);
    else if (key == "width") ok &= Codec<float>::Read(v, s.width, ctx);
    else if (key == "round") ok &= Codec<float>::Read(v, s.round, ctx);
    else if (key == "count") ok &= Codec<int>::Read(v, s.count, ctx);
    else if (key == "spread") ok &= Codec<Vec3>::Read(v, s.spread, ctx);
    else if (key == "fan") ok &= Codec<float>::Read(v, s.fan, ctx);
    else {
      ctx.Error(kv.first, "unknown shape key \"" + key +
                              "\" (kind, size, segments, tip, thickness, taper, sweep, curve, round, points, width, count, "
                              "spread, fan)");
      ok = false;
    }
  }
  if (!ok) return false;
  if (s.kind == ShapeKind::None) {
    ctx.Error(n["kind"], "a shape needs its kind: ellipsoid, capsule, cone, torus, wing, fin, ribbon or strands");
    return false;
  }
  if (s.segments < 3 || s.segments > 256) {
    ctx.Error(n["segments"] ? n["segments"] : n, "shape segments must be 3 to 256");
    return false;
  }
  const YAML::Node& sizeAt = n["size"] ? n["size"] : n;
  if (s.kind == ShapeKind::Ribbon || s.kind == ShapeKind::Strands) {
    if (s.points.size() < 2) {
      ctx.Error(n["points"] ? n["points"] : n, fmt::format("{} needs at least two points", s.kind == ShapeKind::Ribbon ? "a ribbon" : "strands"));
      return false;
    }
    if (s.kind == ShapeKind::Strands && (s.count < 1 || s.count > 64)) {
      ctx.Error(n["count"] ? n["count"] : n, "strands count must be 1 to 64");
      return false;
    }
    if (s.kind == ShapeKind::Strands && s.fan < 0) {
      ctx.Error(n["fan"], "strands fan must be 0 or more");
      return false;
    }
    return Positive(n["width"] ? n["width"] : n, s.width, "width", ctx);
  }
  ok = Positive(sizeAt, std::min({s.size.x, s.size.y, s.size.z}), "size", ctx);
  if (ok && s.kind == ShapeKind::Torus) ok = Positive(n["thickness"] ? n["thickness"] : n, s.thickness, "thickness", ctx);
  if (ok && s.tip < 0) ok = Positive(n["tip"], 0, "tip", ctx);
  if (ok && s.taper < 0) ok = Positive(n["taper"], 0, "taper", ctx);
  if (ok && (s.round < 0 || s.round > 1)) {
    ctx.Error(n["round"], "shape round must be 0 to 1");
    ok = false;
  }
  if (ok && std::abs(s.sweep) >= 80) {
    ctx.Error(n["sweep"], "shape sweep must be between -80 and 80 degrees");
    ok = false;
  }
  return ok;
}

YAML::Node Codec<Shape>::Write(const Shape& s) {
  if (s.kind == ShapeKind::None) return YAML::Node(YAML::NodeType::Null);
  YAML::Node n;
  n["kind"] = Codec<ShapeKind>::Write(s.kind);
  if (s.kind == ShapeKind::Ribbon || s.kind == ShapeKind::Strands) {
    n["points"] = Codec<std::vector<Vec3>>::Write(s.points);
    n["width"] = s.width;
  } else {
    n["size"] = Codec<Vec3>::Write(s.size);
  }
  n["segments"] = s.segments;
  if (s.kind == ShapeKind::Cone) n["tip"] = s.tip;
  if (s.kind == ShapeKind::Torus) n["thickness"] = s.thickness;
  if (s.kind == ShapeKind::Wing || s.kind == ShapeKind::Fin) {
    n["taper"] = s.taper;
    n["sweep"] = s.sweep;
    n["curve"] = s.curve;
    n["round"] = s.round;
  }
  if (s.kind == ShapeKind::Strands) {
    n["count"] = s.count;
    n["spread"] = Codec<Vec3>::Write(s.spread);
    n["fan"] = s.fan;
  }
  return n;
}

}  // namespace gemar
