/*
 * Gives scene checks an object list that can be walked without a null test, and a search by exact
 * name.
 */
#include "solar/solar_checks.h"

namespace gemar {

const std::vector<std::unique_ptr<GameObject>>& CheckedObjects(CheckContext& ctx) {
  // Static, because the returned reference must outlive the call.
  static const std::vector<std::unique_ptr<GameObject>> kNone;
  auto* objects = ctx.SceneObjects();
  return objects ? *objects : kNone;
}

const GameObject* CheckedObjectNamed(CheckContext& ctx, std::string_view name) {
  for (auto& o : CheckedObjects(ctx))
    if (o->name == name) return o.get();
  return nullptr;
}

}  // namespace gemar
