// Keeps a flat plane filling the main camera's whole view, 10 units beyond
// the near clip plane, facing the camera. The object is expected to be a plane
// 10 x 10 units in its local X-Z plane (a unit primitive plane scaled by 10
// under it does), so the scale below covers the view exactly.
#pragma once

#include "platform/scene/behaviour.h"

namespace gemar {

class Camera;

class PlaneFillScreen : public Behaviour {
 public:
  static constexpr float kDistance = 10;    // beyond the near clip plane
  static constexpr float kPlaneSize = 10;   // the plane model's width and depth

  void Update() override;
  // Places `plane` for `camera` (the per-frame step, callable on its own).
  static void Fill(Transform& plane, const Camera& camera);

  static void Bind(TypeBuilder<PlaneFillScreen>& t);
};

}  // namespace gemar
