// State behaviour types: code a controller file attaches to a state (`behaviours:` of a
// state). A type is declared like a component — a class with a static Bind that names its
// fields — and registered by name from its family's Register… function:
//   RegisterStateBehaviour<MyEffect>("MyEffect");
#pragma once

#include <yaml-cpp/yaml.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/reflect/codec.h"
#include "platform/scene/handle_codec.h"

namespace gemar {

struct StateBehaviourField {
  std::string name;
  std::function<bool(StateMachineBehaviour&, const YAML::Node&, LoadContext&)> read;
};

struct StateBehaviourType {
  std::string name;
  std::function<std::unique_ptr<StateMachineBehaviour>()> create;
  std::vector<StateBehaviourField> fields;

  // A new instance with the field values of `entry` (a map whose `type` key is skipped).
  // Problems go to ctx; the instance is returned with what could be read.
  std::unique_ptr<StateMachineBehaviour> Make(const YAML::Node& entry, LoadContext& ctx) const;
};

// What a state behaviour type's Bind receives:
//   static void Bind(StateBehaviourBuilder<MyEffect>& t) { t.Field("time", &MyEffect::time); }
template <class T>
class StateBehaviourBuilder {
 public:
  explicit StateBehaviourBuilder(StateBehaviourType& type) : type_(type) {}
  template <class M>
  StateBehaviourBuilder& Field(std::string name, M T::*member) {
    type_.fields.push_back({std::move(name), [member](StateMachineBehaviour& b, const YAML::Node& n, LoadContext& c) {
                              return Codec<M>::Read(n, static_cast<T&>(b).*member, c);
                            }});
    return *this;
  }

 private:
  StateBehaviourType& type_;
};

// The process-wide table of state behaviour types. Controllers are cached process-wide
// too, so the types they name are looked up in one place; registering a name again
// replaces the earlier entry (each app or test registry set-up registers the same types).
class StateBehaviourRegistry {
 public:
  static StateBehaviourRegistry& Get();

  template <class T>
  void Add(std::string name) {
    StateBehaviourType type;
    type.name = name;
    type.create = [] { return std::unique_ptr<StateMachineBehaviour>(new T()); };
    StateBehaviourBuilder<T> builder(type);
    T::Bind(builder);
    types_[std::move(name)] = std::move(type);
  }
  const StateBehaviourType* Find(std::string_view name) const;

 private:
  std::map<std::string, StateBehaviourType, std::less<>> types_;
};

template <class T>
void RegisterStateBehaviour(std::string name) {
  StateBehaviourRegistry::Get().Add<T>(std::move(name));
}

}  // namespace gemar
