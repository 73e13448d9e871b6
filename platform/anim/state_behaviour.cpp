/*
 * Looks up registered state behaviour types by name and fills new instances from YAML maps,
 * matching each key to a bound field.
 */
#include "platform/anim/state_behaviour.h"

namespace gemar {

StateBehaviourRegistry& StateBehaviourRegistry::Get() {
  static StateBehaviourRegistry registry;
  return registry;
}

// The pointer stays valid as other types are added, since map nodes do not move; registering the
// same name again overwrites what it points at.
const StateBehaviourType* StateBehaviourRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

std::unique_ptr<StateMachineBehaviour> StateBehaviourType::Make(const YAML::Node& entry, LoadContext& ctx) const {
  auto instance = create();
  if (!entry.IsMap()) return instance;
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    std::string key = it->first.Scalar();
    if (key == "type") continue;
    const StateBehaviourField* field = nullptr;
    for (auto& f : fields)
      if (f.name == key) field = &f;
    if (!field) {
      ctx.Error(it->first, "state behaviour " + name + " has no field \"" + key + "\"");
      continue;
    }
    // The result is ignored, so one unreadable value does not stop the remaining fields.
    field->read(*instance, it->second, ctx);
  }
  return instance;
}

}  // namespace gemar
