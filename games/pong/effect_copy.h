// The Pong games' short effects: a copy of an effect template at a point,
// unrotated, removed again after a few seconds so that a long rally does not
// pile them up.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/object.h"

namespace gemar {

class GameObject;
class World;

inline constexpr float kEffectSeconds = 3;

// Nothing when the template is not set.
void SpawnEffectCopy(World& world, const Handle<GameObject>& model, Vec3 at);

}  // namespace gemar
