// The one-euro filter: still values stay put, noise at rest shrinks, a steady
// movement is followed closely once the filter has seen its speed.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ar/camera/one_euro_filter.h"

namespace gemar {
namespace {

TEST(OneEuroFilter, FirstValuePassesAndAConstantStays) {
  OneEuroFilter f(1, 10, 1);
  EXPECT_FLOAT_EQ(5.0f, f.Filter(5, 1 / 30.0f));
  for (int i = 0; i < 10; ++i) {
    EXPECT_FLOAT_EQ(5.0f, f.Filter(5, 1 / 30.0f));
  }
  f.Reset();
  EXPECT_FLOAT_EQ(-2.0f, f.Filter(-2, 1 / 30.0f)) << "after a reset the next value passes";
}

TEST(OneEuroFilter, CalmsNoiseAtRestAndFollowsMovement) {
  OneEuroFilter f(1, 50, 5);
  // Alternating noise of 1 mm about a still value: the output moves far less.
  double spread = 0;
  for (int i = 0; i < 60; ++i) {
    float out = f.Filter(i % 2 ? 0.001f : -0.001f, 1 / 30.0f);
    if (i > 10) spread = std::max(spread, std::fabs(static_cast<double>(out)));
  }
  EXPECT_LT(spread, 0.0005);
  // A steady 0.3 m/s slide: the lag settles well under a centimetre.
  OneEuroFilter g(1, 50, 5), slow(1, 0, 5);
  float out = 0, lazy = 0, x = 0;
  for (int i = 0; i < 60; ++i) {
    x = 0.01f * i;
    out = g.Filter(x, 1 / 30.0f);
    lazy = slow.Filter(x, 1 / 30.0f);
  }
  EXPECT_LT(x - out, 0.005f);
  EXPECT_GT(x - lazy, 3 * (x - out)) << "without the speed term the same filter lags";
}

TEST(PoseFilter, KeepsRotationsUnitAndOnOneSide) {
  PoseFilter f(1, 50, 1, 50, 5);
  Vec3 p(0, 0, 0.3f);
  Quat q = glm::normalize(Quat(0.7f, 0.7f, 0.1f, 0));
  f.Filter(p, q, 1 / 30.0f);
  // The same rotation written as -q must not swing the filter through zero.
  Quat same = -glm::normalize(Quat(0.7f, 0.7f, 0.1f, 0));
  Vec3 p2(0, 0, 0.3f);
  f.Filter(p2, same, 1 / 30.0f);
  EXPECT_NEAR(1.0f, glm::length(same), 1e-5f);
  EXPECT_GT(std::fabs(glm::dot(same, q)), 0.9999f);
}

}  // namespace
}  // namespace gemar
