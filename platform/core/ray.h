// A ray: an origin and a unit direction. Cameras make them through screen
// points; physics casts them against colliders.
#pragma once

#include "platform/core/math.h"

namespace gemar {

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace gemar
