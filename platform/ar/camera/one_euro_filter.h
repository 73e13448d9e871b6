// The one-euro filter: a low-pass filter whose cutoff rises with speed, so a
// pose at rest loses its jitter and a moving one does not lag. One filter per
// value; PoseFilter runs them over a position and a rotation.
#pragma once

#include "platform/core/math.h"

namespace gemar {

class OneEuroFilter {
 public:
  OneEuroFilter(float minCutoff = 1, float beta = 0, float derivativeCutoff = 1)
      : minCutoff_(minCutoff), beta_(beta), derivativeCutoff_(derivativeCutoff) {}
  // The filtered value of `x` seen `dt` seconds after the previous one.
  float Filter(float x, float dt);
  void Reset() { started_ = false; }

 private:
  float minCutoff_, beta_, derivativeCutoff_;
  bool started_ = false;
  float x_ = 0, dx_ = 0;
};

class PoseFilter {
 public:
  PoseFilter() = default;
  PoseFilter(float positionMinCutoff, float positionBeta, float rotationMinCutoff, float rotationBeta,
             float derivativeCutoff);
  void Filter(Vec3& position, Quat& rotation, float dt);
  // The next pose passes unfiltered (after the marker was lost).
  void Reset();

 private:
  OneEuroFilter p_[3], q_[4];
  bool started_ = false;
  Quat last_ = Quat(1, 0, 0, 0);
};

}  // namespace gemar
