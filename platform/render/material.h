// Materials: the main colour and texture (with offset and scale), emission, and
// named colour / float / vector / texture properties. Each renderer holds its
// own instance, so a behaviour that recolours one object leaves the others alone.
// Shared materials are assets (assets/materials/NAME.yaml, the same keys as a
// scene's material): a field of type MaterialRef holds the shared one (loaded
// once per world), and a renderer's or projector's own material given as
// {asset: "materials/NAME.yaml"} is a copy named "NAME (Instance)".
// The drawing knows two named properties: a "_NightTex" texture shown where the
// surface faces away from a light at the vector "_LightPos" (xyz, a point) or,
// without it, along the vector "_LightDir" (xyz, the direction the light shines).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/render/pattern.h"
#include "platform/reflect/codec.h"

namespace gemar {

struct Material {
  std::string name;
  Color color{1, 1, 1, 1};
  std::string texture;  // path under assets/, "" for none
  Vec2 textureOffset{0, 0};
  Vec2 textureScale{1, 1};
  Color emission{0, 0, 0, 1};
  std::map<std::string, Color> colors;
  std::map<std::string, float> floats;
  std::map<std::string, Vec4> vectors;
  std::map<std::string, std::string> textures;  // name → path under assets/
  // Markings drawn by code over the colour, in place of `texture`.
  Pattern pattern;

  // Named properties as the engine's shaders call them ("_Color", "_EmissionColor", others by name).
  void SetColor(const std::string& name, Color c);
  Color GetColor(const std::string& name) const;
  void SetFloat(const std::string& name, float v) { floats[name] = v; }
  float GetFloat(const std::string& name) const;
  void SetVector(const std::string& name, Vec4 v) { vectors[name] = v; }
  // (0, 0, 0, 0) when unset.
  Vec4 GetVector(const std::string& name) const;
  bool HasVector(const std::string& name) const { return vectors.count(name) > 0; }
  // "" when unset.
  const std::string& GetTexture(const std::string& name) const;
};

// In a scene: {color: [r, g, b, a], texture: "textures/x.png", textureOffset: [u, v],
// textureScale: [u, v], emission: [r, g, b, a], colors: {_Tint: [...]}, floats: {_Glow: 1},
// vectors: {_LightDir: [x, y, z, w]}, textures: {_NightTex: "textures/night.png"},
// pattern: {kind: stripes, colors: [[r, g, b, a]], count: 6}},
// or {asset: "materials/NAME.yaml"} for a copy of a shared material.
template <>
struct Codec<Material> : PlainCodec<Material> {
  static bool Read(const YAML::Node& n, Material& m, LoadContext& ctx);
  static YAML::Node Write(const Material& m);
};

// A shared material asset: {asset: "materials/NAME.yaml"}; every field naming
// the same file holds the same material.
using MaterialRef = std::shared_ptr<Material>;
template <>
struct Codec<MaterialRef> : PlainCodec<MaterialRef> {
  static bool Read(const YAML::Node& n, MaterialRef& v, LoadContext& ctx);
  static YAML::Node Write(const MaterialRef& v) { return v ? YAML::Node(v->name) : YAML::Node(YAML::NodeType::Null); }
  static bool IsSet(const MaterialRef& v) { return v != nullptr; }
};

}  // namespace gemar
