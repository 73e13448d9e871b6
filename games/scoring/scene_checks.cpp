/*
 * Searches a checked scene's objects for components and button listeners. The two functions answer
 * differently when the object list is unavailable.
 */
#include "games/scoring/scene_checks.h"

#include "platform/reflect/type_info.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"

namespace gemar {

// Without a list it returns true, so a rule that demands the component raises no problem.
bool SceneHas(const CheckContext& ctx, const TypeInfo& type) {
  const auto* objects = ctx.SceneObjects();
  if (!objects) return true;
  for (auto& obj : *objects)
    for (auto& c : obj->components())
      if (c->type().IsA(type)) return true;
  return false;
}

// Listeners match by operation name and by component identity, so a click on another component of
// the same type does not count.
bool SceneClicksCall(const CheckContext& ctx, const Component& target, std::string_view op) {
  const auto* objects = ctx.SceneObjects();
  if (!objects) return false;
  for (auto& obj : *objects)
    for (Button* b : obj->GetComponents<Button>())
      for (auto& e : b->onClick.entries())
        if (e.op && e.op->name == op && e.component.get() == &target) return true;
  return false;
}

}  // namespace gemar
