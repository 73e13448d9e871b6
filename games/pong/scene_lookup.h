// Finding a scene object by its name alone, wherever it sits in the tree (the
// hit-area ball looks for "ImageTargetHitArea", which sits under the marker).
#pragma once

#include <string_view>

namespace gemar {

class GameObject;
class World;

// The first active live object of the scene with that name, or nullptr.
GameObject* FindObjectNamed(const World& world, std::string_view name);

}  // namespace gemar
