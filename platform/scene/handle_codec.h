// Scene-file values that name other objects: `{ref: "Canvas/Score"}` for an
// object or one of its components, `{template: Ball}` for a template object.
// References resolve once the whole file is built; clones remap them onto the
// copied tree.
#pragma once

#include "platform/reflect/codec.h"
#include "platform/scene/game_object.h"

namespace gemar {

template <class T>
struct Codec<Handle<T>> {
  static bool Read(const YAML::Node& n, Handle<T>& v, LoadContext& ctx) {
    if (n.IsNull()) {
      v = nullptr;
      return true;
    }
    if (!n.IsMap() || !(n["ref"] || (std::is_same_v<T, GameObject> && n["template"]))) {
      ctx.Error(n, std::is_same_v<T, GameObject> ? "expected {ref: \"path\"} or {template: Name}"
                                                 : "expected {ref: \"path\"}");
      return false;
    }
    bool isTemplate = !n["ref"];
    std::string target;
    if (!Codec<std::string>::Read(isTemplate ? n["template"] : n["ref"], target, ctx)) return false;
    YAML::Node at = n;
    ctx.Defer([&v, &ctx, at, target, isTemplate] {
      GameObject* obj = isTemplate ? ctx.FindTemplate(target) : ctx.FindObject(target);
      if (!obj) {
        ctx.Error(at, (isTemplate ? "no template named \"" : "no object at \"") + target + "\"");
        return;
      }
      if constexpr (std::is_same_v<T, GameObject>) {
        v = obj;
      } else {
        T* c = obj->GetComponent<T>();
        if (!c) ctx.Error(at, "object \"" + target + "\" has no " + RegistryOf(ctx.world()).template Of<T>().name);
        v = c;
      }
    });
    return true;
  }
  static YAML::Node Write(const Handle<T>& v) {
    T* p = v.get();
    if (!p) return YAML::Node(YAML::NodeType::Null);
    if constexpr (std::is_same_v<T, GameObject>) return YAML::Node(p->Path());
    else return YAML::Node(p->gameObject().Path());
  }
  static void Copy(Handle<T>& dst, const Handle<T>& src, const Remap& remap) {
    auto it = remap.find(src.get());
    dst = it == remap.end() ? src : Handle<T>(static_cast<T*>(it->second));
  }
  static bool IsSet(const Handle<T>& v) { return v.assigned(); }
};

}  // namespace gemar
