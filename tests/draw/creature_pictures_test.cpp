// Creatures seen moving on the screen: a flying creature's wing is drawn
// somewhere else a quarter of a wing beat later.
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "tests/draw/draw_support.h"

namespace gemar::testing {
namespace {

constexpr int kW = 270, kH = 480;
// The middle of the dragon's wing shape (its root is the object's place; the span
// runs along x and the swept tip trails back along -z).
const Vec3 kWingMiddle{0.025f, 0, -0.0144f};

struct Look {
  Vec3 wing;        // the wing's middle, in the world
  Rgb atWing;       // the picture there
  Rgb atFirstWing;  // the picture where the wing was at the first look
};

// The dragon's fly clip beats once a second: a quarter of a beat apart, the
// first picture's wing spot shows something else, and the wing is drawn at
// its new place.
TEST(CreaturePictures, AFlyingWingIsElsewhereAQuarterBeatLater) {
  const std::string scenario = DrawScenario("dragon_flight.yaml");
  const char* wing = "ImageTarget/Dragon/LeftWing";
  Look first, second;
  Shoot(scenario, 1.35, kW, kH, nullptr, [&](World& world, const Picture& p) {
    GameObject* w = world.Find(wing);
    ASSERT_NE(nullptr, w);
    ASSERT_EQ("fly", world.Find("ImageTarget/Dragon")->GetComponent<Animator>()->CurrentStateName(0));
    first.wing = w->transform().TransformPoint(kWingMiddle);
    first.atWing = first.atFirstWing = AtWorld(world, p, first.wing);
  });
  Shoot(scenario, 1.6, kW, kH, nullptr, [&](World& world, const Picture& p) {
    GameObject* w = world.Find(wing);
    ASSERT_NE(nullptr, w);
    second.wing = w->transform().TransformPoint(kWingMiddle);
    second.atWing = AtWorld(world, p, second.wing);
    second.atFirstWing = AtWorld(world, p, first.wing);
  });
  EXPECT_GT(glm::length(first.wing - second.wing), 0.005f) << "the wing stays where it was";
  // The wing is dark red in both pictures, and its first place shows something else later.
  for (Rgb c : {first.atWing, second.atWing}) EXPECT_GT(c.r, c.g + 20) << c;
  EXPECT_FALSE(Near(first.atWing, second.atFirstWing, 30))
      << "the wing's first place shows " << second.atFirstWing << " a quarter beat later, the wing " << first.atWing;
}

}  // namespace
}  // namespace gemar::testing
