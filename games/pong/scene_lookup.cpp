/*
 * Scans the world's objects in stored order, so among active objects sharing a name the earliest
 * wins.
 */
#include "games/pong/scene_lookup.h"

#include "platform/run/world.h"
#include "platform/scene/game_object.h"

namespace gemar {

GameObject* FindObjectNamed(const World& world, std::string_view name) {
  for (auto& o : world.objects())
    if (o->live() && o->activeInHierarchy() && o->name == name) return o.get();
  return nullptr;
}

}  // namespace gemar
