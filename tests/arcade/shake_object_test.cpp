// The shake: random offsets about the rest position while the duration runs
// down, back at rest afterwards, back at rest and rearmed when disabled; the
// video background shaken instead when asked and when there is one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "games/arcade/shake_object.h"
#include "platform/core/random.h"
#include "platform/render/camera.h"
#include "tests/arcade/arcade_world.h"

namespace gemar::testing {
namespace {

// Steps a small world frame by frame and measures how far a shaken object strays from its rest,
// and separately samples the points that Random draws inside the unit ball. The rig adds and fills
// in the component while its holder is inactive, so whatever runs on enabling already sees the
// object, the duration and the amount. Offset measures from the fixed rest {1, 2, 3}, so a test
// that moves the rest has to compute its distances itself.
struct ShakeRig {
  GameObject* shaken = nullptr;
  ShakeObject* shake = nullptr;
  ShakeRig(ArcadeWorld& w, float duration, float amount = 0.5f) {
    shaken = w.Make("Run");
    shaken->transform().localPosition = {1, 2, 3};
    GameObject* o = w.Make("Shaker");
    o->SetActive(false);
    shake = w.Add<ShakeObject>(o);
    shake->objectToShake = shaken;
    shake->shakeDuration = duration;
    shake->shakeAmount = amount;
    o->SetActive(true);
  }
  float Offset() const { return glm::length(shaken->transform().localPosition - Vec3{1, 2, 3}); }
};

TEST(ShakeObject, ShakesWithinItsAmountForItsDurationThenRests) {
  ArcadeWorld w;
  ShakeRig r(w, 0.5f);
  float largest = 0;
  int moved = 0;
  for (int i = 0; i < 25; ++i) {  // 0.42 s
    w.Step();
    largest = std::max(largest, r.Offset());
    moved += r.Offset() > 1e-4f;
  }
  EXPECT_LE(largest, 0.5f + 1e-5f);
  EXPECT_GE(moved, 20) << "shaken in (nearly) every frame";
  // 25 frames of 1/60 s use up about 0.417 s, which leaves about 0.083 s; the 0.2 s wait below
  // therefore ends well after the shake does.
  EXPECT_NEAR(0.5f - 25 * TestWorld::kFrame, r.shake->shakeDuration, 1e-3f);
  w.Wait(0.2f);
  EXPECT_EQ(0, r.shake->shakeDuration);
  ExpectVec({1, 2, 3}, r.shaken->transform().localPosition, "back at rest");
  EXPECT_NEAR(0.5f, r.shake->originalShakeDiration, 1e-6f);
}

TEST(ShakeObject, DisabledMidShakeItRestsAndShakesAfreshWhenEnabled) {
  ArcadeWorld w;
  ShakeRig r(w, 1);
  w.Wait(0.3f);
  ASSERT_GT(r.Offset(), 0);
  r.shake->SetEnabled(false);
  ExpectVec({1, 2, 3}, r.shaken->transform().localPosition, "put back at rest");
  EXPECT_EQ(1, r.shake->shakeDuration) << "rearmed for the whole time";
  w.Wait(0.3f);
  ExpectVec({1, 2, 3}, r.shaken->transform().localPosition, "stays at rest while disabled");
  r.shake->SetEnabled(true);
  // After 0.9 s a rearmed second still has about 0.1 s to run. Had it gone on from the 0.7 s left
  // at the disabling, it would be at 0 here.
  w.Wait(0.9f);
  EXPECT_GT(r.shake->shakeDuration, 0) << "a full second again";
  w.Wait(0.2f);
  EXPECT_EQ(0, r.shake->shakeDuration);
}

TEST(ShakeObject, TheScreenShakeMovesTheBackgroundPlaneAboutTheGivenRest) {
  ArcadeWorld w;
  Camera* camera = Camera::main(w.world);
  GameObject* plane = w.Make("BackgroundPlane", &camera->gameObject());
  plane->transform().localPosition = {0, 0, 50};
  ShakeRig r(w, 0.2f, 0.1f);
  // Set after the rig has enabled the component but before the first frame, so the test relies on
  // the flag being read in that frame and not on enabling.
  r.shake->shakeScreen = true;
  r.shaken->transform().localPosition = {0, 0, 50};  // the plane's rest, as the scene gives it
  w.Step();
  EXPECT_EQ(plane, r.shake->objectToShake.get());
  EXPECT_GT(glm::length(plane->transform().localPosition - Vec3{0, 0, 50}), 0);
  EXPECT_LE(glm::length(plane->transform().localPosition - Vec3{0, 0, 50}), 0.1f + 1e-5f);
  w.Wait(0.3f);
  ExpectVec({0, 0, 50}, plane->transform().localPosition);
  ExpectVec({0, 0, 50}, r.shaken->transform().localPosition, "the named object is left alone");
}

TEST(ShakeObject, WithoutABackgroundPlaneTheScreenShakeUsesTheNamedObject) {
  ArcadeWorld w;
  ShakeRig r(w, 0.2f);
  r.shake->shakeScreen = true;
  w.Step();
  EXPECT_EQ(r.shaken, r.shake->objectToShake.get());
  EXPECT_GT(r.Offset(), 0);
}

TEST(RandomInsideUnitSphere, FillsTheBallEvenlyAndRepeatsWithTheSeed) {
  Random::InitState(7);
  int inner = 0;
  const int n = 4000;
  Vec3 sum{0, 0, 0};
  for (int i = 0; i < n; ++i) {
    Vec3 p = Random::insideUnitSphere();
    ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
    // For n = 4000 about 500 points should count here, give or take 80. Drawing the radius evenly,
    // rather than the volume, would put about 2000 of them in the inner half.
    inner += glm::length(p) <= 0.5f;
    sum += p;
  }
  // A uniform ball holds 1/8 of its points within half the radius.
  EXPECT_NEAR(n / 8.0, inner, n * 0.02);
  ExpectVec({0, 0, 0}, sum / static_cast<float>(n), 0.05f, "centred");
  Random::InitState(7);
  Vec3 first = Random::insideUnitSphere();
  Random::InitState(7);
  ExpectVec(first, Random::insideUnitSphere(), "the same seed, the same point");
}

}  // namespace
}  // namespace gemar::testing
