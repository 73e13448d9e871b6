/*
 * Hands a set template to the spawner's world, which places the copy before waking it, so an
 * active copy's Awake has run by the time the caller gets the pointer.
 */
#include "platform/run/spawn.h"

#include "platform/run/world.h"

namespace gemar {

GameObject* SpawnTemplate(const Component& spawner, GameObject* model, std::string_view field, MissingRefs& missing,
                          Vec3 position, Quat rotation, Transform* parent) {
  if (!model) {
    missing.Report(spawner, field);
    return nullptr;
  }
  // Also null, with nothing reported, when the template is set but already destroyed.
  return spawner.world().Instantiate(*model, position, rotation, parent);
}

GameObject* SpawnTemplate(const Component& spawner, GameObject* model, std::string_view field, MissingRefs& missing) {
  const Transform& at = spawner.transform();
  return SpawnTemplate(spawner, model, field, missing, at.position(), at.rotation());
}

GameObject* SpawnTemplate(const Component& spawner, GameObject* model, std::string_view field, MissingRefs& missing,
                          Transform& parent) {
  if (!model) {
    missing.Report(spawner, field);
    return nullptr;
  }
  // A template's local position of (0, 1, 0) stays (0, 1, 0), now measured from the parent.
  return spawner.world().Instantiate(*model, &parent);
}

}  // namespace gemar
