// Spawning a copy of a template a behaviour names (a prefab or an object of its
// scene): the copy placed where the spawner says, or, when the template is
// unset, its field reported once and nothing made.
#pragma once

#include <string_view>

#include "platform/scene/game_object.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

// A copy of `model` at the world pose given (under `parent` when set); nullptr,
// with `field` of `spawner` reported once through `missing`, when `model` is unset.
GameObject* SpawnTemplate(const Component& spawner, GameObject* model, std::string_view field, MissingRefs& missing,
                          Vec3 position, Quat rotation, Transform* parent = nullptr);

// The same at the spawner's own position and rotation, with no parent.
GameObject* SpawnTemplate(const Component& spawner, GameObject* model, std::string_view field, MissingRefs& missing);

// The same under `parent`, keeping the template's local pose.
GameObject* SpawnTemplate(const Component& spawner, GameObject* model, std::string_view field, MissingRefs& missing,
                          Transform& parent);

// The copy's component of type T that takes what the spawner hands on (its
// target, its manager); nullptr, with "`field` <what>" reported once, when the
// copy has none.
template <class T>
T* SpawnedPart(const Component& spawner, GameObject& copy, std::string_view field, std::string_view what, MissingRefs& missing) {
  T* part = copy.GetComponent<T>();
  if (!part) missing.Report(spawner, field, what);
  return part;
}

}  // namespace gemar
