#include "platform/scene/listeners.h"

#include "platform/scene/game_object.h"
#include "platform/scene/handle_codec.h"

namespace gemar {

void Listeners::AddListener(Object* owner, std::function<void()> fn) {
  Entry e;
  e.owner = owner;
  e.ownerGiven = true;
  e.fn = std::move(fn);
  entries_.push_back(std::move(e));
}

void Listeners::AddListener(std::function<void()> fn) {
  Entry e;
  e.fn = std::move(fn);
  entries_.push_back(std::move(e));
}

void Listeners::RemoveAllListeners() {
  std::erase_if(entries_, [](const Entry& e) { return e.fn != nullptr; });
}

void Listeners::Invoke() const {
  // A copy: a listener may add or remove listeners, or destroy their owners.
  auto calls = entries_;
  for (auto& e : calls) {
    if (e.fn) {
      if (!e.ownerGiven || e.owner) e.fn();
    } else if (Component* c = e.component.get(); c && e.op) {
      e.op->call(*c, e.arg);
    }
  }
}

bool Codec<Listeners>::Read(const YAML::Node& n, Listeners& v, LoadContext& ctx) {
  if (!n.IsSequence()) {
    ctx.Error(n, "expected a list of {target: \"path\", call: \"Operation\"}");
    return false;
  }
  auto& entries = v.entries();
  entries.assign(n.size(), Listeners::Entry{});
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
    Listeners::Entry* entry = &entries[i];
    YAML::Node argNode = item["arg"];
    ctx.Defer([entry, &ctx, item, argNode, target, call, type] {
      GameObject* obj = ctx.FindObject(target);
      if (!obj) return ctx.Error(item["target"], "no object at \"" + target + "\"");
      for (auto& c : obj->components()) {
        if (type && !c->type().IsA(*type)) continue;
        if (const OpInfo* op = c->type().FindOp(call, bool(argNode))) {
          entry->component = c.get();
          entry->op = op;
          if (argNode && op->arg != ArgKind::None) {
            ReadArg(op->arg, argNode, entry->arg, ctx);
          } else if (argNode) {
            ctx.Error(argNode, "operation \"" + call + "\" takes no argument");
          } else if (op->arg != ArgKind::None) {
            ctx.Error(item, std::string("operation \"") + call + "\" needs an argument (" + ArgKindName(op->arg) + ")");
          }
          return;
        }
      }
      ctx.Error(item["call"], "no component of \"" + target + "\" has the operation \"" + call + "\"");
    });
  }
  return ok;
}

YAML::Node Codec<Listeners>::Write(const Listeners& v) {
  YAML::Node out(YAML::NodeType::Sequence);
  for (auto& e : v.entries()) {
    YAML::Node item;
    if (e.fn) {
      item["runtime"] = true;
    } else {
      Component* c = e.component.get();
      item["target"] = c ? c->gameObject().Path() : std::string("null");
      item["call"] = e.op ? e.op->name : std::string("?");
      if (!std::holds_alternative<std::monostate>(e.arg)) item["arg"] = ValueText(e.arg);
    }
    item.SetStyle(YAML::EmitterStyle::Flow);
    out.push_back(item);
  }
  return out;
}

void Codec<Listeners>::Copy(Listeners& dst, const Listeners& src, const Remap& remap) {
  // Run-time entries belong to the behaviour that added them, not to the copy.
  dst = Listeners{};
  for (auto e : src.entries()) {
    if (e.fn) continue;
    Codec<Handle<Component>>::Copy(e.component, e.component, remap);
    if (auto* h = std::get_if<Handle<GameObject>>(&e.arg)) Codec<Handle<GameObject>>::Copy(*h, *h, remap);
    dst.entries().push_back(std::move(e));
  }
}

}  // namespace gemar
