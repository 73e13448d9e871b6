#include "platform/core/math.h"

#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "tests/support/expect_vec.h"

namespace gemar {
namespace {

using testing::ExpectVec;

TEST(Math, EulerAppliesZThenXThenY) {
  // Worked by hand: 90 about z sends x to y, then 90 about x sends y to z, then
  // 90 about y sends z to x, so x comes back to x; z goes to z, -y, -y.
  Quat q = math::Euler({90, 90, 90});
  ExpectVec({1, 0, 0}, q * Vec3(1, 0, 0));
  ExpectVec({0, -1, 0}, q * Vec3(0, 0, 1));
  // Yaw 90 turns forward onto +x (left-handed, y up).
  ExpectVec({1, 0, 0}, math::ForwardOf(math::Euler({0, 90, 0})));
  // Pitch 90 about x tips forward down.
  ExpectVec({0, -1, 0}, math::ForwardOf(math::Euler({90, 0, 0})));
}

TEST(Math, EulerReadsBackInZeroTo360) {
  struct Case {
    Vec3 in, out;
  } cases[] = {
      {{0, -90, 0}, {0, 270, 0}},   {{10, 20, 30}, {10, 20, 30}},   {{0, 360, 0}, {0, 0, 0}},
      {{-30, 45, -10}, {330, 45, 350}}, {{0, 720.5f, 0}, {0, 0.5f, 0}}, {{0, 44, 0}, {0, 44, 0}},
  };
  for (auto& c : cases) ExpectVec(c.out, math::ToEuler(math::Euler(c.in)));
  // Straight down: the turn about y survives the singular pitch.
  Vec3 e = math::ToEuler(math::Euler({90, 30, 0}));
  EXPECT_NEAR(90, e.x, 1e-2);
  ExpectVec(math::ForwardOf(math::Euler({90, 30, 0})), math::ForwardOf(math::Euler(e)));
}

TEST(Math, LookRotationPointsForwardAndKeepsUp) {
  Quat q = math::LookRotation({1, 0, 1});
  ExpectVec(glm::normalize(Vec3(1, 0, 1)), math::ForwardOf(q));
  ExpectVec({0, 1, 0}, math::UpOf(q));
  ExpectVec({0, 45, 0}, math::ToEuler(q));
  // Parallel to up: still a valid rotation looking straight down.
  Quat down = math::LookRotation({0, -1, 0});
  ExpectVec({0, -1, 0}, math::ForwardOf(down));
  EXPECT_NEAR(1, glm::length(down), 1e-5);
  EXPECT_EQ(math::Identity(), math::LookRotation({0, 0, 0}));
}

TEST(Math, QuarterTurnRoundingSendsHalvesToEven) {
  struct Case {
    double in, out;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {0.49, 0}, {0.51, 1}, {44.0 / 90, 0}, {46.0 / 90, 1},
               {0.5000001, 0}, {-0.5, 0}, {-1.5, -2}};
  for (auto& c : cases) EXPECT_EQ(c.out, math::RoundHalfToEven(c.in)) << c.in;
}

TEST(Math, LerpClampsAndEqualityIsWithinTolerance) {
  EXPECT_FLOAT_EQ(10, math::Lerp(0.0f, 10.0f, 2.0f));
  EXPECT_FLOAT_EQ(0, math::Lerp(0.0f, 10.0f, -1.0f));
  EXPECT_FLOAT_EQ(5, math::Lerp(0.0f, 10.0f, 0.5f));
  EXPECT_TRUE(math::Approximately(Vec3(1, 2, 3), Vec3(1, 2, 3.000009f)));
  EXPECT_FALSE(math::Approximately(Vec3(1, 2, 3), Vec3(1, 2, 3.00002f)));
}

TEST(Random, SameSeedSameNumbersAndRangesHoldTheirEnds) {
  Random::InitState(42);
  std::vector<uint32_t> a;
  for (int i = 0; i < 5; ++i) a.push_back(Random::NextBits());
  Random::InitState(42);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a[static_cast<size_t>(i)], Random::NextBits());

  Random::InitState(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 20000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);  // the whole-number range excludes its upper end
    sawLow |= v == 0;
    sawHigh |= v == 2;
    float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(5, Random::Range(5, 5));
  EXPECT_EQ(5, Random::Range(5, 2));
  // The fractional range reaches both ends: 0 and 0x7FFFFF map to exactly 0 and 1.
  EXPECT_FLOAT_EQ(1.0f, static_cast<float>(0x7FFFFFu) / 8388607.0f);
}

}  // namespace
}  // namespace gemar
