/*
 * Instantiates a template at a given point and schedules the copy's removal in the same step.
 */
#include "games/pong/effect_copy.h"

#include "platform/run/world.h"

namespace gemar {

void SpawnEffectCopy(World& world, const Handle<GameObject>& model, Vec3 at) {
  GameObject* m = model.get();
  if (!m) return;
  world.Destroy(world.Instantiate(*m, at, math::Identity()), kEffectSeconds);
}

}  // namespace gemar
