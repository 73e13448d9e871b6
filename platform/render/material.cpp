/*
 * Stores and looks up material properties by name, and reads materials from YAML and writes them
 * back. A MaterialRef field shares one object per asset file through a cache held by the world,
 * whereas a Material field that names an asset receives its own copy. Both routes go through
 * LoadShared, which parses the file with the same Codec<Material>::Read that handles inline
 * materials.
 */
#include "platform/render/material.h"

#include <filesystem>

#include "platform/run/world.h"

namespace gemar {

// These two names live in fields of their own, so GetColor must make the same split or it would
// miss them in the map.
void Material::SetColor(const std::string& name, Color c) {
  if (name == "_Color") color = c;
  else if (name == "_EmissionColor") emission = c;
  else colors[name] = c;
}

Color Material::GetColor(const std::string& name) const {
  if (name == "_Color") return color;
  if (name == "_EmissionColor") return emission;
  auto it = colors.find(name);
  return it == colors.end() ? Color{0, 0, 0, 0} : it->second;
}

float Material::GetFloat(const std::string& name) const {
  auto it = floats.find(name);
  return it == floats.end() ? 0.0f : it->second;
}

Vec4 Material::GetVector(const std::string& name) const {
  auto it = vectors.find(name);
  return it == vectors.end() ? Vec4{0, 0, 0, 0} : it->second;
}

const std::string& Material::GetTexture(const std::string& name) const {
  // The function returns a reference, so the fallback has to outlive the call.
  static const std::string kNone;
  auto it = textures.find(name);
  return it == textures.end() ? kNone : it->second;
}

namespace {

// The shared materials of one world, by asset path.
class MaterialAssets {
 public:
  explicit MaterialAssets(World&) {}
  std::map<std::string, MaterialRef> loaded;
};

// Reads {asset: "materials/NAME.yaml"} into the world's shared material of that file.
MaterialRef LoadShared(const YAML::Node& n, LoadContext& ctx) {
  std::string rel;
  if (!Codec<std::string>::Read(n["asset"], rel, ctx)) return nullptr;
  std::string full = ctx.Asset(n["asset"], rel);
  // Asset has already reported the missing file, so no second error is added.
  if (full.empty()) return nullptr;
  auto& loaded = ctx.world().System<MaterialAssets>().loaded;
  // The key is the full path, so fields that name the same file get the same object and see each
  // other's changes.
  if (auto it = loaded.find(full); it != loaded.end()) return it->second;
  YAML::Node doc;
  try {
    doc = YAML::LoadFile(full);
  } catch (const YAML::Exception& e) {
    ctx.Error(n["asset"], rel + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
    return nullptr;
  }
  auto m = std::make_shared<Material>();
  // A material that fails to read is not cached, so the next reference to it reads the file and
  // reports its errors again.
  if (!Codec<Material>::Read(doc, *m, ctx)) return nullptr;
  // The file name replaces any `name` key inside the file: "materials/Red.yaml" becomes "Red".
  m->name = std::filesystem::path(rel).stem().string();
  loaded[full] = m;
  return m;
}

}  // namespace

bool Codec<MaterialRef>::Read(const YAML::Node& n, MaterialRef& v, LoadContext& ctx) {
  // An explicit null is a valid way to clear the reference and counts as success, unlike the null
  // that LoadShared returns on failure.
  if (n.IsNull()) {
    v = nullptr;
    return true;
  }
  if (!n.IsMap() || !n["asset"]) {
    ctx.Error(n, "expected {asset: \"materials/name.yaml\"}");
    return false;
  }
  v = LoadShared(n, ctx);
  return v != nullptr;
}

bool Codec<Material>::Read(const YAML::Node& n, Material& m, LoadContext& ctx) {
  if (n.IsMap() && n["asset"]) {
    // An object's own material made from a shared one: a copy, so that changing
    // it leaves the other users alone.
    MaterialRef shared = LoadShared(n, ctx);
    if (!shared) return false;
    // Replaces whatever `m` held before; the other keys beside `asset` are not read.
    m = *shared;
    m.name = shared->name + " (Instance)";
    return true;
  }
  if (!n.IsMap()) {
    ctx.Error(n, "expected a material {color: [r, g, b, a], texture: ...}");
    return false;
  }
  // `ok &=` still evaluates its right side after a failure, so one pass reports the problems of
  // several properties. Properties that read well are kept even when the result is false, and
  // absent ones keep their earlier values.
  bool ok = true;
  for (auto kv : n) {
    // A key that is not plain text becomes "" and ends up in the unknown property branch.
    std::string key = kv.first.as<std::string>("");
    const YAML::Node& v = kv.second;
    if (key == "name") ok &= Codec<std::string>::Read(v, m.name, ctx);
    else if (key == "color") ok &= Codec<Color>::Read(v, m.color, ctx);
    else if (key == "emission") ok &= Codec<Color>::Read(v, m.emission, ctx);
    else if (key == "textureOffset") ok &= Codec<Vec2>::Read(v, m.textureOffset, ctx);
    else if (key == "textureScale") ok &= Codec<Vec2>::Read(v, m.textureScale, ctx);
    else if (key == "pattern") ok &= Codec<Pattern>::Read(v, m.pattern, ctx);
    else if (key == "texture") {
      std::string rel;
      // An empty path is accepted and means no texture. Otherwise the file must exist, but the
      // relative path is what gets stored, so Write puts out the same text.
      if (Codec<std::string>::Read(v, rel, ctx) && (rel.empty() || !ctx.Asset(v, rel).empty())) m.texture = rel;
      else ok = false;
    } else if (key == "colors" && v.IsMap()) {
      for (auto c : v) ok &= Codec<Color>::Read(c.second, m.colors[c.first.as<std::string>("")], ctx);
    } else if (key == "floats" && v.IsMap()) {
      for (auto f : v) ok &= Codec<float>::Read(f.second, m.floats[f.first.as<std::string>("")], ctx);
    } else if (key == "vectors" && v.IsMap()) {
      for (auto f : v) ok &= Codec<Vec4>::Read(f.second, m.vectors[f.first.as<std::string>("")], ctx);
    } else if (key == "textures" && v.IsMap()) {
      for (auto f : v) {
        std::string rel;
        if (Codec<std::string>::Read(f.second, rel, ctx) && (rel.empty() || !ctx.Asset(f.second, rel).empty()))
          m.textures[f.first.as<std::string>("")] = rel;
        else
          ok = false;
      }
    } else {
      // Also reached when `colors`, `floats`, `vectors` or `textures` holds something other than a
      // map.
      ctx.Error(kv.first, "unknown material property \"" + key + "\"");
      ok = false;
    }
  }
  return ok;
}

YAML::Node Codec<Material>::Write(const Material& m) {
  YAML::Node n;
  if (!m.name.empty()) n["name"] = m.name;
  n["color"] = Codec<Color>::Write(m.color);
  if (!m.texture.empty()) n["texture"] = m.texture;
  // Opaque black emission is left out to keep the dump short.
  if (m.emission != Color{0, 0, 0, 1}) n["emission"] = Codec<Color>::Write(m.emission);
  // Indexing creates the nested map on first use, so a material without named colors gets no
  // `colors` key; the three loops below work alike.
  for (auto& [k, c] : m.colors) n["colors"][k] = Codec<Color>::Write(c);
  for (auto& [k, f] : m.floats) n["floats"][k] = f;
  for (auto& [k, v] : m.vectors) n["vectors"][k] = Codec<Vec4>::Write(v);
  for (auto& [k, t] : m.textures) n["textures"][k] = t;
  if (Codec<Pattern>::IsSet(m.pattern)) n["pattern"] = Codec<Pattern>::Write(m.pattern);
  n.SetStyle(YAML::EmitterStyle::Flow);
  return n;
}

}  // namespace gemar
