/*
 * Runs lists of calls in order and binds the entries that a scene file writes into them. A
 * run-time entry carries a function, a persistent one a component, an operation and an argument.
 * Reading has two steps: the shape of each entry is checked at once, while its target and
 * operation are looked up in a deferred step. Copying a list drops the run-time entries and moves
 * the others onto the cloned tree.
 */
#include "platform/scene/listeners.h"

#include "platform/core/suggest.h"
#include "platform/scene/game_object.h"
#include "platform/scene/handle_codec.h"

namespace gemar {

void Listeners::AddListener(Object* owner, std::function<void()> fn) {
  Entry e;
  e.owner = owner;
  // Tells an owner that is gone from one that was never named, as both leave a null handle. It is
  // set even when the owner passed in is null, and Invoke then skips the entry.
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

void Listeners::RemoveListeners(const Object* owner) {
  // Entries whose owner has already been destroyed go too, whichever owner is asked for.
  std::erase_if(entries_, [owner](const Entry& e) { return e.ownerGiven && (!e.owner || e.owner.get() == owner); });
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

namespace {

// Whether an operation taking `arg` can receive the value a list hands on.
bool Accepts(ArgKind arg, ArgKind handsOn) {
  // An Int may widen to a Float parameter, but a Float is not handed to an Int one. A list that
  // hands on None matches nothing, not even an operation without an argument.
  return handsOn != ArgKind::None && (arg == handsOn || (handsOn == ArgKind::Int && arg == ArgKind::Float));
}

}  // namespace

// The result covers only what can be checked at once. A missing object or operation is found in
// the deferred step and reaches the caller through ctx.Error alone, so true does not mean that the
// entries are bound.
bool ReadListenerEntries(const YAML::Node& n, ArgKind handsOn, LoadContext& ctx, BindListenerEntry bind) {
  if (!n.IsSequence()) {
    ctx.Error(n, "expected a list of {target: \"path\", call: \"Operation\"}");
    return false;
  }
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
      ctx.Error(item["type"], "unknown component type \"" + typeName + "\"" +
                                  DidYouMean(typeName, RegistryOf(ctx.world()).AddableNames()));
      ok = false;
      continue;
    }
    YAML::Node argNode = item["arg"];
    // The step runs after this function has returned, so the index, the nodes and bind are
    // captured by value; only ctx is held by reference and must outlive the step.
    ctx.Defer([i, bind, &ctx, item, argNode, target, call, type, handsOn] {
      GameObject* obj = ctx.FindObject(target);
      if (!obj) return ctx.Error(item["target"], "no object at \"" + target + "\"");
      for (auto& c : obj->components()) {
        if (type && !c->type().IsA(*type)) continue;
        // With `arg:` the form that takes one; without, the form taking the handed-on value
        // if there is one, else the form taking nothing.
        const OpInfo* op = c->type().FindOp(call, true);
        // On a list handing on Int, a Float form found above is kept; on a plain list Accepts is
        // false, so the form without an argument is looked up instead.
        if (op && !argNode && !Accepts(op->arg, handsOn)) op = c->type().FindOp(call, false);
        if (!op) continue;
        Value& arg = bind(i, *c, *op, !argNode && op->arg != ArgKind::None && Accepts(op->arg, handsOn));
        if (argNode && op->arg != ArgKind::None) {
          ReadArg(op->arg, argNode, arg, ctx);
        } else if (argNode) {
          ctx.Error(argNode, "operation \"" + call + "\" takes no argument");
        } else if (op->arg != ArgKind::None && !Accepts(op->arg, handsOn)) {
          std::string needs = std::string("operation \"") + call + "\" needs an argument (" + ArgKindName(op->arg) + ")";
          if (handsOn != ArgKind::None) needs += std::string(" and the list hands on ") + ArgKindName(handsOn) + ": give it an arg";
          ctx.Error(item, needs);
        }
        // The first component with the operation settles the entry, even if its argument was
        // reported as wrong.
        return;
      }
      std::vector<std::string> ops;
      for (auto& c : obj->components())
        if (!type || c->type().IsA(*type))
          for (std::string& name : c->type().OpNames()) ops.push_back(std::move(name));
      ctx.Error(item["call"], "no component of \"" + target + "\" has the operation \"" + call + "\"" + DidYouMean(call, ops));
    });
  }
  return ok;
}

void RemapListenerEntry(Handle<Component>& receiver, Value& arg, const Remap& remap) {
  // Source and destination are the same handle. A receiver outside the cloned tree is not in remap
  // and stays as it is, so the copy calls the same object as the original.
  Codec<Handle<Component>>::Copy(receiver, receiver, remap);
  if (auto* h = std::get_if<Handle<GameObject>>(&arg)) Codec<Handle<GameObject>>::Copy(*h, *h, remap);
}

bool Codec<Listeners>::Read(const YAML::Node& n, Listeners& v, LoadContext& ctx) {
  auto& entries = v.entries();
  // Sized once before any binding, because a deferred object argument is written later through a
  // reference into this vector; growing it in between would leave that reference dangling. Slot i
  // belongs to item i of the file.
  if (n.IsSequence()) entries.assign(n.size(), Listeners::Entry{});
  return ReadListenerEntries(n, ArgKind::None, ctx, [&entries](size_t i, Component& c, const OpInfo& op, bool) -> Value& {
    entries[i].component = &c;
    entries[i].op = &op;
    return entries[i].arg;
  });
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
    RemapListenerEntry(e.component, e.arg, remap);
    dst.entries().push_back(std::move(e));
  }
}

}  // namespace gemar
