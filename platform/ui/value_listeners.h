// Listener lists that hand a new value to their targets: a slider's, switch's
// or drop-down's onValueChanged. A scene entry without `arg:` whose operation
// takes an argument of the list's kind receives the new value; an entry with
// `arg:` passes that fixed value; an entry naming an operation without an
// argument just calls it. Run-time listeners get the value.
#pragma once

#include <functional>
#include <vector>

#include "platform/reflect/bind.h"
#include "platform/reflect/codec.h"
#include "platform/reflect/value.h"
#include "platform/scene/component.h"

namespace gemar {

struct ValueListenerEntry {
  Handle<Component> component;  // the receiver of a scene entry
  const OpInfo* op = nullptr;
  Value arg;                    // the fixed argument of the entry, when `dynamic` is false
  bool dynamic = false;         // the operation receives the list's new value
};

// The non-template half: the scene entries, read, written and copied alike for every kind.
class ValueListenerEntries {
 public:
  std::vector<ValueListenerEntry>& persistent() { return persistent_; }
  const std::vector<ValueListenerEntry>& persistent() const { return persistent_; }
  bool Read(const YAML::Node& n, ArgKind kind, LoadContext& ctx);
  YAML::Node Write() const;
  void CopyFrom(const ValueListenerEntries& src, const Remap& remap);
  void CallPersistent(const Value& value) const;

 private:
  std::vector<ValueListenerEntry> persistent_;
};

template <class A>
class ValueListeners {
 public:
  // A run-time listener, dropped from calls once `owner` is destroyed.
  void AddListener(Object* owner, std::function<void(A)> fn) { runtime_.push_back({Handle<Object>(owner), true, std::move(fn)}); }
  void AddListener(std::function<void(A)> fn) { runtime_.push_back({Handle<Object>(), false, std::move(fn)}); }
  void RemoveAllListeners() { runtime_.clear(); }

  // Scene entries first, then run-time ones, in the order they were added;
  // destroyed targets are skipped. Works on copies: a listener may change the lists.
  void Invoke(A value) const {
    entries_.CallPersistent(Value(value));
    auto calls = runtime_;
    for (auto& r : calls)
      if (!r.ownerGiven || r.owner) r.fn(value);
  }
  size_t size() const { return entries_.persistent().size() + runtime_.size(); }
  ValueListenerEntries& entries() { return entries_; }
  const ValueListenerEntries& entries() const { return entries_; }

 private:
  struct Runtime {
    Handle<Object> owner;
    bool ownerGiven = false;
    std::function<void(A)> fn;
  };
  ValueListenerEntries entries_;
  std::vector<Runtime> runtime_;
};

template <class A>
struct Codec<ValueListeners<A>> {
  static bool Read(const YAML::Node& n, ValueListeners<A>& v, LoadContext& ctx) {
    return v.entries().Read(n, ArgKindOf<A>(), ctx);
  }
  static YAML::Node Write(const ValueListeners<A>& v) { return v.entries().Write(); }
  // Run-time entries belong to the behaviour that added them, not to a copy.
  static void Copy(ValueListeners<A>& dst, const ValueListeners<A>& src, const Remap& remap) {
    dst = ValueListeners<A>{};
    dst.entries().CopyFrom(src.entries(), remap);
  }
  static bool IsSet(const ValueListeners<A>& v) { return v.size() > 0; }
};

}  // namespace gemar
