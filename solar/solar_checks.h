// Scene-check rules the explorer's behaviours share: one of a singleton type
// per scene, and look-ups by name across the scene being checked.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/type_info.h"
#include "platform/scene/game_object.h"

namespace gemar {

// The scene's objects as the checker offers them (empty when it offers none).
const std::vector<std::unique_ptr<GameObject>>& CheckedObjects(CheckContext& ctx);
// The scene object of that name (inactive ones too), or nullptr.
const GameObject* CheckedObjectNamed(CheckContext& ctx, std::string_view name);

// Reports every singleton after the first of its type in the scene.
template <class T>
void CheckSingleInScene(const T& c, CheckContext& ctx) {
  for (auto& o : CheckedObjects(ctx))
    if (const T* first = o->GetComponent<T>()) {
      if (first != &c)
        ctx.Problem(c, "a second " + c.type().name + " in the scene (the one on \"" + o->Path() +
                           "\" is the instance); this object is destroyed when the scene starts");
      return;
    }
}

}  // namespace gemar
