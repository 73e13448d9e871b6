#include "platform/ar/camera/one_euro_filter.h"

#include <cmath>
#include <numbers>

namespace gemar {

namespace {
float Alpha(float cutoff, float dt) {
  float tau = 1.0f / (2 * std::numbers::pi_v<float> * cutoff);
  return 1.0f / (1.0f + tau / dt);
}
}  // namespace

float OneEuroFilter::Filter(float x, float dt) {
  if (!started_ || dt <= 0) {
    // The first value, or a repeated timestamp: nothing to blend with.
    if (!started_) dx_ = 0;
    started_ = true;
    x_ = x;
    return x;
  }
  float dx = (x - x_) / dt;
  dx_ += Alpha(derivativeCutoff_, dt) * (dx - dx_);
  float cutoff = minCutoff_ + beta_ * std::fabs(dx_);
  x_ += Alpha(cutoff, dt) * (x - x_);
  return x_;
}

PoseFilter::PoseFilter(float positionMinCutoff, float positionBeta, float rotationMinCutoff, float rotationBeta,
                       float derivativeCutoff) {
  for (auto& f : p_) f = OneEuroFilter(positionMinCutoff, positionBeta, derivativeCutoff);
  for (auto& f : q_) f = OneEuroFilter(rotationMinCutoff, rotationBeta, derivativeCutoff);
}

void PoseFilter::Filter(Vec3& position, Quat& rotation, float dt) {
  // q and -q are the same rotation: keep the hemisphere of the last one so
  // that the components do not jump.
  if (started_ && glm::dot(rotation, last_) < 0) rotation = -rotation;
  for (int i = 0; i < 3; ++i) position[i] = p_[i].Filter(position[i], dt);
  Quat q = rotation;
  q.w = q_[0].Filter(rotation.w, dt);
  q.x = q_[1].Filter(rotation.x, dt);
  q.y = q_[2].Filter(rotation.y, dt);
  q.z = q_[3].Filter(rotation.z, dt);
  rotation = glm::normalize(q);
  last_ = rotation;
  started_ = true;
}

void PoseFilter::Reset() {
  for (auto& f : p_) f.Reset();
  for (auto& f : q_) f.Reset();
  started_ = false;
}

}  // namespace gemar
