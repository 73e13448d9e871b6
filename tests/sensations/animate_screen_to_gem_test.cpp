// Moves of the marker content between the gem and the screen position: the
// content is re-parented under the target anchor and eased onto its origin at
// `speed` units per second; the spider babies show once it rests at the
// screen position.
#include "sensations/animate_screen_to_gem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

struct MoveRig {
  TestWorld w;
  GameObject* gem = nullptr;
  GameObject* screen = nullptr;
  GameObject* content = nullptr;
  GameObject* babies = nullptr;
  AnimateScreenToGem* move = nullptr;

  // The screen anchor `distance` units in front of the gem, turned a quarter.
  explicit MoveRig(float distance, int forwardID = 1, int backwardID = 2) {
    gem = w.Make("Gem");
    screen = w.Make("Screen");
    screen->transform().localPosition = {0, 0, distance};
    screen->transform().SetLocalEulerAngles({0, 90, 0});
    content = w.Make("Content", gem);
    babies = w.Make("Babies");
    move = w.Add<AnimateScreenToGem>(content);
    move->forwardID = forwardID;
    move->backwardID = backwardID;
    move->gemContentPosition = gem;
    move->screenPosition = screen;
    move->spiderBabies = babies;
    w.Step();
  }
  Transform& t() const { return content->transform(); }
};

TEST(ScreenToGem, ForwardMoveTakesDistanceOverSpeedAndShowsTheBabies) {
  MoveRig r(1);
  r.move->Check(1);
  EXPECT_EQ(&r.screen->transform(), r.t().parent());
  EXPECT_FALSE(r.babies->activeSelf());
  // Each frame eases from the position reached: quick at first, then settling.
  r.w.Wait(0.25f);
  float early = glm::length(r.t().localPosition);
  EXPECT_GT(early, 0.0f);
  EXPECT_LT(early, 1.0f);
  r.w.Wait(1.65f);  // two seconds per unit at the default speed
  EXPECT_LT(r.move->time, 1.0f);
  EXPECT_NEAR(0.95f, r.move->time, 0.01f);
  EXPECT_FALSE(r.babies->activeSelf());
  r.w.Wait(0.2f);
  EXPECT_EQ(Vec3(0), r.t().localPosition);
  EXPECT_TRUE(math::Approximately(r.t().rotation() * Vec3(0, 0, 1), r.screen->transform().forward()));
  EXPECT_TRUE(r.babies->activeSelf());
  // And back to the gem: the babies go at once and stay away.
  r.move->Check(2);
  EXPECT_EQ(&r.gem->transform(), r.t().parent());
  EXPECT_FALSE(r.babies->activeSelf());
  r.w.Wait(2.2f);
  EXPECT_EQ(Vec3(0), r.t().localPosition);
  EXPECT_FALSE(r.babies->activeSelf());
}

// A target at the content's own position: distance 0, the move is complete in
// its first frame and nothing is divided by zero.
TEST(ScreenToGem, MoveOfDistanceZeroCompletesAtOnce) {
  struct Case {
    int id;
    bool babiesAfter;
  };
  for (Case c : {Case{1, true}, Case{2, false}}) {
    MoveRig r(0);
    r.t().localPosition = {0, 0, 0};
    r.move->Check(c.id);
    EXPECT_EQ(1.0f, r.move->time) << "id " << c.id;
    EXPECT_EQ(Vec3(0), r.t().localPosition) << "id " << c.id;
    EXPECT_TRUE(std::isfinite(r.t().localRotation.w)) << "id " << c.id;
    r.w.Step();
    EXPECT_EQ(c.babiesAfter, r.babies->activeSelf()) << "id " << c.id;
    EXPECT_EQ(Vec3(0), r.t().localPosition) << "id " << c.id;
  }
}

// Equal ids start both moves in the same frame; the later re-parenting (to
// the gem) wins, and the babies stay hidden since the content never rests at
// the screen position.
TEST(ScreenToGem, EqualIdsStartBothMovesAndTheGemWins) {
  MoveRig r(1, 3, 3);
  r.t().localPosition = {0.2f, 0, 0};
  r.move->Check(3);
  EXPECT_EQ(&r.gem->transform(), r.t().parent());
  EXPECT_GT(r.move->time, 0.0f) << "both moves took their first step";
  r.w.Wait(3);
  EXPECT_EQ(&r.gem->transform(), r.t().parent());
  EXPECT_EQ(Vec3(0), r.t().localPosition);
  EXPECT_FALSE(r.babies->activeSelf());
}

TEST(ScreenToGem, OtherIdsDoNothing) {
  MoveRig r(1);
  r.move->Check(0);
  r.move->Check(7);
  r.w.Step();
  EXPECT_EQ(&r.gem->transform(), r.t().parent());
  EXPECT_TRUE(r.babies->activeSelf());
}

}  // namespace
}  // namespace gemar::testing
