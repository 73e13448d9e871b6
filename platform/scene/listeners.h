// Listener lists: button clicks, marker found / lost and the like. A scene file
// fills the persistent entries ({target: "Hub", call: "GoHome", arg: 3});
// behaviours add run-time ones. Invoking calls every entry in order whether its
// target is active or not, and skips entries whose target has been destroyed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/reflect/codec.h"
#include "platform/reflect/type_info.h"
#include "platform/reflect/value.h"
#include "platform/scene/component.h"

namespace gemar {

class Listeners {
 public:
  struct Entry {
    Handle<Component> component;  // the receiver of a persistent entry
    const OpInfo* op = nullptr;
    Value arg;
    Handle<Object> owner;         // run-time entries: skipped once their owner is gone
    bool ownerGiven = false;
    std::function<void()> fn;
  };

  // A run-time entry, dropped from calls once `owner` is destroyed.
  void AddListener(Object* owner, std::function<void()> fn);
  void AddListener(std::function<void()> fn);
  // Removes the run-time entries; the scene's own entries stay.
  void RemoveAllListeners();
  // Removes the run-time entries added with that owner.
  void RemoveListeners(const Object* owner);
  void Invoke() const;
  size_t size() const { return entries_.size(); }
  const std::vector<Entry>& entries() const { return entries_; }
  std::vector<Entry>& entries() { return entries_; }

 private:
  std::vector<Entry> entries_;
};

// Reads the scene entries of a listener list, [{target: "Hub", call: "GoHome", type?, arg?}, ...].
// Each entry is bound once the scene is built, to the first component of its target (of
// `type`, when given) that has the operation, and handed to `bind` with its index. `handsOn` is
// the kind of value the list passes to its listeners (None for plain lists): an entry without
// `arg:` whose operation takes that kind receives the value (`passesValue`). `bind` answers
// where the entry keeps its argument: the `arg:` is read into that place, since an object
// argument is filled in there later, once every reference of the file resolves.
using BindListenerEntry = std::function<Value&(size_t index, Component& receiver, const OpInfo& op, bool passesValue)>;
bool ReadListenerEntries(const YAML::Node& n, ArgKind handsOn, LoadContext& ctx, BindListenerEntry bind);
// A bound entry's receiver and object argument, moved to the copy of a cloned tree.
void RemapListenerEntry(Handle<Component>& receiver, Value& arg, const Remap& remap);

template <>
struct Codec<Listeners> {
  static bool Read(const YAML::Node& n, Listeners& v, LoadContext& ctx);
  static YAML::Node Write(const Listeners& v);
  static void Copy(Listeners& dst, const Listeners& src, const Remap& remap);
  static bool IsSet(const Listeners& v) { return v.size() > 0; }
};

}  // namespace gemar
