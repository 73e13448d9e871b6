// The model kit's shapes: meshes built from a few numbers in the scene (an
// ellipsoid body, a capsule, a cone horn, a torus ring, a tapered and curved wing
// or fin, a ribbon along points, a bundle of hair strands), with normals and
// texture coordinates.
#pragma once

#include <string>
#include <vector>

#include "platform/render/mesh_data.h"
#include "platform/reflect/codec.h"

namespace gemar {

enum class ShapeKind { None, Ellipsoid, Capsule, Cone, Torus, Wing, Fin, Ribbon, Strands };
template <>
struct EnumNames<ShapeKind> {
  static constexpr std::pair<ShapeKind, const char*> names[] = {
      {ShapeKind::None, "none"},   {ShapeKind::Ellipsoid, "ellipsoid"}, {ShapeKind::Capsule, "capsule"},
      {ShapeKind::Cone, "cone"},   {ShapeKind::Torus, "torus"},         {ShapeKind::Wing, "wing"},
      {ShapeKind::Fin, "fin"},     {ShapeKind::Ribbon, "ribbon"},       {ShapeKind::Strands, "strands"}};
};

struct Shape {
  ShapeKind kind = ShapeKind::None;
  Vec3 size{1, 1, 1};  // the extent of its box (a wing's or fin's with no sweep and no curve)
  int segments = 24;   // around a round shape, or along a wing's span and chord
  float tip = 0;          // cone: tip radius / base radius (0: pointed)
  float thickness = 0.3f;  // torus: tube radius / ring radius
  float taper = 0.5f;      // wing, fin: tip chord / root chord
  float sweep = 0;         // wing, fin: degrees the tip trails back
  float curve = 0;         // wing, fin: how far the tip bends up, as a fraction of the span
  float round = 0;         // wing, fin: the part of the span, from the tip, whose outline rounds off
  std::vector<Vec3> points;  // ribbon: its middle line; strands: the middle strand, root first
  float width = 0.1f;        // ribbon; strands: each strand's thickness at its root
  int count = 12;            // strands: how many
  Vec3 spread{0};            // strands: the root line they stand along, centred on the first point
  float fan = 0.2f;          // strands: how far apart their tips stray, as a fraction of the length

  bool operator==(const Shape&) const = default;
  // The same text for the same parameters: what drawn meshes are cached by.
  std::string Key() const;
  // The box the shape fills in its object's space.
  Bounds LocalBounds() const;
};

// The geometry of a shape (empty for none, and for a ribbon of fewer than two points).
MeshData BuildShape(const Shape& shape);

// In a scene: {kind: ellipsoid, size: [x, y, z], segments: 24, tip: 0, thickness: 0.3,
// taper: 0.5, sweep: 0, curve: 0, round: 0, points: [[x, y, z], ...], width: 0.1,
// count: 12, spread: [x, y, z], fan: 0.2}.
template <>
struct Codec<Shape> : PlainCodec<Shape> {
  static bool Read(const YAML::Node& n, Shape& s, LoadContext& ctx);
  static YAML::Node Write(const Shape& s);
  static bool IsSet(const Shape& s) { return s.kind != ShapeKind::None; }
};

}  // namespace gemar
