/*
 * Runs, loads, saves and copies the listener entries that come from a scene. Each pairs a
 * component with an operation, and a flag picks between the value handed in and the entry's stored
 * argument. Reading, writing and copying keep the list order, which is also the calling order.
 */
#include "platform/ui/value_listeners.h"

#include "platform/scene/game_object.h"
#include "platform/scene/listeners.h"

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
  auto& entries = persistent_;
  // Sized up front because the callback returns a reference into the list, which growth could
  // invalidate. Slots it never fills stay empty and are skipped when called.
  entries.assign(n.IsSequence() ? n.size() : 0, ValueListenerEntry{});
  return ReadListenerEntries(n, kind, ctx, [&entries](size_t i, Component& c, const OpInfo& op, bool passes) -> Value& {
    entries[i] = {Handle<Component>(&c), &op, Value{}, passes};
    return entries[i].arg;
  });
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
  // Emptied before src is read, so src must be a different list.
  persistent_.clear();
  for (auto e : src.persistent_) {
    RemapListenerEntry(e.component, e.arg, remap);
    persistent_.push_back(std::move(e));
  }
}

}  // namespace gemar
