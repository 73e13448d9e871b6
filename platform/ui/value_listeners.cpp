#include "platform/ui/value_listeners.h"

#include "platform/scene/game_object.h"
#include "platform/scene/handle_codec.h"

namespace gemar {

void ValueListenerEntries::CallPersistent(const Value& value) const {
  auto calls = persistent_;
  for (auto& e : calls) {
    Component* c = e.component.get();
    if (!c || !e.op) continue;
    e.op->call(*c, e.dynamic ? value : e.arg);
  }
}

bool ValueListenerEntries::Read(const YAML::Node& n, ArgKind kind, LoadContext& ctx) {
  if (!n.IsSequence()) {
    ctx.Error(n, "expected a list of {target: \"path\", call: \"Operation\"}");
    return false;
  }
  persistent_.assign(n.size(), ValueListenerEntry{});
  bool ok = true;
  for (size_t i = 0; i < n.size(); ++i) {
    YAML::Node item = n[i];
    std::string target, call, typeName;
    if (!item.IsMap() || !item["target"] || !item["call"]) {
      ctx.Error(item, "expected {target: \"path\", call: \"Operation\"}");
      ok = false;
      continue;
    }
    if (!Codec<std::string>::Read(item["target"], target, ctx) || !Codec<std::string>::Read(item["call"], call, ctx) ||
        (item["type"] && !Codec<std::string>::Read(item["type"], typeName, ctx))) {
      ok = false;
      continue;
    }
    const TypeInfo* type = nullptr;
    if (!typeName.empty() && !(type = RegistryOf(ctx.world()).Find(typeName))) {
      ctx.Error(item["type"], "unknown component type \"" + typeName + "\"");
      ok = false;
      continue;
    }
    ValueListenerEntry* entry = &persistent_[i];
    YAML::Node argNode = item["arg"];
    ctx.Defer([entry, &ctx, item, argNode, target, call, type, kind] {
      GameObject* obj = ctx.FindObject(target);
      if (!obj) return ctx.Error(item["target"], "no object at \"" + target + "\"");
      for (auto& c : obj->components()) {
        if (type && !c->type().IsA(*type)) continue;
        // Without `arg:`, the form taking the new value is preferred over the one taking nothing.
        const OpInfo* op = c->type().FindOp(call, true);
        if (op && !argNode && op->arg != kind && !(kind == ArgKind::Int && op->arg == ArgKind::Float))
          op = c->type().FindOp(call, false);
        if (!op) continue;
        entry->component = c.get();
        entry->op = op;
        if (argNode && op->arg != ArgKind::None) {
          ReadArg(op->arg, argNode, entry->arg, ctx);
        } else if (argNode) {
          ctx.Error(argNode, "operation \"" + call + "\" takes no argument");
        } else if (op->arg != ArgKind::None) {
          if (op->arg == kind || (kind == ArgKind::Int && op->arg == ArgKind::Float)) {
            entry->dynamic = true;
          } else {
            ctx.Error(item, std::string("operation \"") + call + "\" needs an argument (" + ArgKindName(op->arg) +
                                ") and the list hands on " + ArgKindName(kind) + ": give it an arg");
          }
        }
        return;
      }
      ctx.Error(item["call"], "no component of \"" + target + "\" has the operation \"" + call + "\"");
    });
  }
  return ok;
}

YAML::Node ValueListenerEntries::Write() const {
  YAML::Node out(YAML::NodeType::Sequence);
  for (auto& e : persistent_) {
    YAML::Node item;
    Component* c = e.component.get();
    item["target"] = c ? c->gameObject().Path() : std::string("null");
    item["call"] = e.op ? e.op->name : std::string("?");
    if (e.dynamic) item["value"] = true;
    else if (!std::holds_alternative<std::monostate>(e.arg)) item["arg"] = ValueText(e.arg);
    item.SetStyle(YAML::EmitterStyle::Flow);
    out.push_back(item);
  }
  return out;
}

void ValueListenerEntries::CopyFrom(const ValueListenerEntries& src, const Remap& remap) {
  persistent_.clear();
  for (auto e : src.persistent_) {
    Codec<Handle<Component>>::Copy(e.component, e.component, remap);
    if (auto* h = std::get_if<Handle<GameObject>>(&e.arg)) Codec<Handle<GameObject>>::Copy(*h, *h, remap);
    persistent_.push_back(std::move(e));
  }
}

}  // namespace gemar
