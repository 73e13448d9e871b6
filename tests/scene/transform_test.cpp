// Transforms: world and local placement through parent chains, re-parenting and
// turning to face a point.
#include <gtest/gtest.h>

#include "tests/support/probe.h"
#include "tests/support/test_world.h"
#include "tests/support/expect_vec.h"

namespace gemar::testing {
namespace {

// A quaternion and its negative describe the same rotation, so the sign of the dot product is
// dropped. For unit quaternions the dot is the cosine of half the angle between them; a tolerance
// of 1e-4 lets through about 1.6 degrees.
void ExpectSameTurn(Quat expected, Quat actual) {
  EXPECT_NEAR(1, std::abs(glm::dot(expected, actual)), 1e-4) << "rotations differ";
}

class Transforms : public ::testing::Test {
 protected:
  // The parent is moved, turned and scaled at once, so applying the three in the wrong order gives
  // wrong positions in the tests. Its scale is uniform, which keeps a turned child free of shear.
  void SetUp() override {
    Probe::Reset();
    parent = t.Make("Parent");
    parent->transform().localPosition = {1, 2, 3};
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().localScale = {2, 2, 2};
    child = t.Make("Child", parent);
  }
  void TearDown() override { Probe::Reset(); }
  TestWorld t{ProbeRegistry()};
  GameObject *parent, *child;
};

TEST_F(Transforms, ChildFollowsItsParentChain) {
  // Scale comes first, then the turn, then the move: (1,0,0) becomes (2,0,0), then (0,0,-2), then
  // (1,2,1).
  child->transform().localPosition = {1, 0, 0};
  child->transform().SetLocalEulerAngles({0, 90, 0});
  // Turned 90 about y, +x goes to -z; doubled: two units.
  ExpectVec({1, 2, 1}, child->transform().position());
  ExpectVec({0, 180, 0}, child->transform().eulerAngles());
  ExpectVec({2, 2, 2}, child->transform().lossyScale());
  ExpectVec({0, 0, -1}, child->transform().forward());
  parent->transform().localPosition = {0, 0, 0};
  ExpectVec({0, 0, -2}, child->transform().position());  // moving the parent moves the child
}

TEST_F(Transforms, WorldAndLocalRoundTrips) {
  GameObject* grandchild = t.Make("Grandchild", child);
  // The tilt on the child adds to the parent's turn and scale, so the grandchild's world values
  // pass through two different levels.
  child->transform().localPosition = {0, 1, 0};
  child->transform().SetLocalEulerAngles({30, 0, 10});
  Transform& g = grandchild->transform();
  Vec3 points[] = {{0, 0, 0}, {5, -3, 2}, {-1, 7, 0.5f}};
  for (Vec3 p : points) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<float>{p.x, p.y, p.z}));
    g.SetPosition(p);
    ExpectVec(p, g.position());
    // The child is the grandchild's parent, so its TransformPoint must map the grandchild's local
    // position back to the world point just set.
    ExpectVec(p, child->transform().TransformPoint(g.localPosition));
    ExpectVec(g.localPosition, child->transform().InverseTransformPoint(p));
    ExpectVec(p, child->transform().InverseTransformDirection(child->transform().TransformDirection(p)));
  }
  Quat turn = math::Euler({10, 200, 45});
  g.SetRotation(turn);
  ExpectSameTurn(turn, g.rotation());
  g.SetEulerAngles({20, 30, 40});
  ExpectVec({20, 30, 40}, g.eulerAngles());
  // Angles read back fall in the range from 0 to 360: -10 returns as 350 and 370 as 10.
  g.SetLocalEulerAngles({-10, 370, 0});
  ExpectVec({350, 10, 0}, g.localEulerAngles());
}

TEST_F(Transforms, ReparentingKeepsTheWorldPoseOrTheLocalOneAsAsked) {
  GameObject* other = t.Make("Other");
  // The new parent differs in place, turn and scale, so the child keeps its world pose only if its
  // local values are recomputed.
  other->transform().localPosition = {-4, 0, 0};
  other->transform().SetLocalEulerAngles({0, 0, 90});
  other->transform().localScale = {0.5f, 0.5f, 0.5f};
  child->transform().localPosition = {1, 1, 1};
  child->transform().SetLocalEulerAngles({0, 45, 0});
  child->transform().localScale = {1, 3, 1};
  // Taken before the move. The position is (3,4,1) and the scale (2,6,2); under Other that needs
  // the local position (8,-14,2) and the local scale (4,12,4).
  Vec3 worldPos = child->transform().position();
  Quat worldRot = child->transform().rotation();
  Vec3 worldScale = child->transform().lossyScale();

  child->transform().SetParent(&other->transform());
  EXPECT_EQ(&other->transform(), child->transform().parent());
  EXPECT_EQ(0, parent->transform().childCount());
  ExpectVec(worldPos, child->transform().position());
  ExpectSameTurn(worldRot, child->transform().rotation());
  ExpectVec(worldScale, child->transform().lossyScale());

  // Without a parent, local and world positions are the same. The child then counts as the third
  // root, beside Parent and Other.
  child->transform().SetParent(nullptr);
  ExpectVec(worldPos, child->transform().position());
  ExpectVec(worldPos, child->transform().localPosition);
  EXPECT_EQ(t.world.Roots().size(), 3u);

  Vec3 local = child->transform().localPosition;
  // With false the local values stay and the world pose changes: local (3,4,1) is doubled, turned
  // and moved to (3,10,-3).
  child->transform().SetParent(&parent->transform(), false);
  ExpectVec(local, child->transform().localPosition);
  ExpectVec(parent->transform().TransformPoint(local), child->transform().position());
}

TEST_F(Transforms, ParentCannotGoUnderItsOwnChild) {
  // Accepting this would make a loop with no root, and a walk up the parents would never end. The
  // refusal must leave both existing links as they were; an object under itself, tried next, is
  // the shortest such loop.
  parent->transform().SetParent(&child->transform());
  EXPECT_EQ(nullptr, parent->transform().parent());
  EXPECT_EQ(&parent->transform(), child->transform().parent());
  parent->transform().SetParent(&parent->transform());
  EXPECT_EQ(nullptr, parent->transform().parent());
}

TEST_F(Transforms, ReparentingUnderAnInactiveObjectDisablesAndBack) {
  Probe* p = t.Add<Probe>(child);
  GameObject* off = t.Make("Off");
  off->SetActive(false);
  // Cleared after the Probe was added, so its first OnEnable does not count and the journal shows
  // just the two moves.
  Probe::Journal().clear();
  child->transform().SetParent(&off->transform());
  EXPECT_FALSE(child->activeInHierarchy());
  child->transform().SetParent(&parent->transform());
  EXPECT_TRUE(child->activeInHierarchy());
  EXPECT_EQ("OnDisable OnEnable", Joined(Probe::StepsOf("Child")));
  EXPECT_TRUE(p->isActiveAndEnabled());
}

TEST_F(Transforms, LookAtTurnsTheForwardAxisToThePoint) {
  // The last target is straight below, where forward runs parallel to the world's up. The object's
  // own up is then horizontal, with y at 0, which the tolerance below still accepts.
  struct Case {
    Vec3 from, to;
  } cases[] = {{{0, 0, 0}, {0, 0, 5}}, {{0, 0, 0}, {3, 0, 0}}, {{1, 1, 1}, {-2, 5, 3}}, {{0, 0, 0}, {0, -4, 0}}};
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<float>{c.to.x, c.to.y, c.to.z}));
    child->transform().SetPosition(c.from);
    child->transform().LookAt(c.to);
    ExpectVec(glm::normalize(c.to - c.from), child->transform().forward());
    EXPECT_GE(child->transform().up().y, -1e-4f) << "stays upright where it can";
  }
  // Looking at its own position changes nothing.
  Quat before = child->transform().rotation();
  // The direction to its own position has zero length and cannot be normalised, so the rotation
  // has to stay as it was.
  child->transform().LookAt(child->transform().position());
  ExpectSameTurn(before, child->transform().rotation());
}

TEST_F(Transforms, RotateAroundTurnsPlaceAndFacingAboutTheAxis) {
  // In the second case the offset from the point is (1,0,0); half a turn makes it (-1,0,0), and
  // adding the point (2,2,0) gives (1,2,0).
  struct Case {
    Vec3 start, point, axis;
    float degrees;
    Vec3 position, forward;
  } cases[] = {
      // A quarter turn about up through the origin: +x goes to -z, forward to +x.
      {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, 90, {0, 0, -1}, {1, 0, 0}},
      // Through another point: the point stays, the offset turns.
      {{3, 2, 0}, {2, 2, 0}, {0, 1, 0}, 180, {1, 2, 0}, {0, 0, -1}},
      // About forward: place turns in the x-y plane, facing stays.
      {{0, 1, 0}, {0, 0, 0}, {0, 0, 1}, 90, {-1, 0, 0}, {0, 0, 1}},
      // An unnormalised axis is the same axis.
      {{1, 0, 0}, {0, 0, 0}, {0, 5, 0}, -90, {0, 0, 1}, {-1, 0, 0}},
  };
  for (auto& c : cases) {
    // Place and facing are reset for each case in world terms, because the child still hangs under
    // the turned and scaled parent.
    child->transform().SetPosition(c.start);
    child->transform().SetRotation(math::Identity());
    child->transform().RotateAround(c.point, c.axis, c.degrees);
    ExpectVec(c.position, child->transform().position());
    ExpectVec(c.forward, child->transform().forward());
  }
}

TEST_F(Transforms, SetUpTakesTheShortestTurn) {
  // The shortest turn runs about the axis at right angles to the old and new up. In the last case
  // that axis is +x, which is also the facing, so a 45 degree tip leaves forward alone.
  struct Case {
    Vec3 startEuler, up;
    Vec3 forward;  // what forward becomes
  } cases[] = {
      {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}},   // already up: nothing turns
      {{0, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // tipped back a quarter turn about x
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},   // rolled about forward: facing stays
      {{0, 90, 0}, {0, 1, 1}, {1, 0, 0}},  // facing +x, tipped toward +z: facing stays
  };
  for (auto& c : cases) {
    child->transform().SetRotation(math::Euler(c.startEuler));
    child->transform().SetUp(c.up);
    ExpectVec(glm::normalize(c.up), child->transform().up());
    ExpectVec(c.forward, child->transform().forward());
  }
  // Upside down is a half turn, still a valid rotation.
  child->transform().SetRotation(math::Identity());
  // Opposite directions have no single shortest turn, as many axes serve equally well. Forward is
  // therefore left unchecked; the test asks for the right up and a unit quaternion.
  child->transform().SetUp({0, -1, 0});
  ExpectVec({0, -1, 0}, child->transform().up());
  EXPECT_NEAR(1, glm::length(child->transform().rotation()), 1e-5);
}

}  // namespace
}  // namespace gemar::testing
