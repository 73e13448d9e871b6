// The render data added for drawing: line drawers, 3D text and projectors, as
// scenes set them and as the drawer reads them.
#include <gtest/gtest.h>

#include "platform/render/line_renderer.h"
#include "platform/render/projector.h"
#include "platform/render/text_mesh.h"
#include "tests/support/expect_vec.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

TEST(RenderComponents, ScenesSetLineDrawerTextAndProjectorFields) {
  TestWorld t(AppRegistry(), RepoOptions("tests/fixtures/draw"));
  ASSERT_TRUE(t.Load("Scenes/Lines"));
  auto* line = t.world.Find("Line")->GetComponent<LineRenderer>();
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->positionCount(), 3);
  EXPECT_FLOAT_EQ(line->positions[1].y, 0.5f);
  EXPECT_FLOAT_EQ(line->startWidth, 0.3f);
  EXPECT_FLOAT_EQ(line->endColor.b, 1);
  // The line pointer belongs to the first scene and is not used past this load; the text and the
  // projector are looked up afresh in the new one.
  ASSERT_TRUE(t.Load("Scenes/Effects"));
  auto* text = t.world.Find("Title")->GetComponent<TextMesh>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "HELLO");
  EXPECT_EQ(text->anchor, TextAnchor::MiddleCenter);
  EXPECT_FLOAT_EQ(text->emSize(), 0.5f);
  auto* projector = t.world.Find("Spot")->GetComponent<Projector>();
  ASSERT_NE(projector, nullptr);
  EXPECT_FLOAT_EQ(projector->fieldOfView, 6);
  EXPECT_FLOAT_EQ(projector->material.color.g, 0);
}

TEST(RenderComponents, LinePointsInObjectSpaceFollowTheObject) {
  TestWorld t;
  GameObject* obj = t.Make("Line");
  obj->transform().localPosition = {1, 2, 3};
  obj->transform().localScale = {2, 2, 2};
  auto* line = t.Add<LineRenderer>(obj);
  line->SetPosition(1, {1, 0, 0});  // grows the list; the new first point copies it
  line->SetPosition(0, {0, 0, 0});
  line->SetPosition(-1, {9, 9, 9});  // ignored
  // Writing index 1 of an empty list makes two points, writing index 0 replaces the copied first
  // one, and index -1 adds nothing, so the count stays 2.
  ASSERT_EQ(line->positionCount(), 2);
  ExpectVec(Vec3(1, 0, 0), line->WorldPositions()[1]);  // world space: as written
  // Only the flag changes here, not the stored points, so the next calls must apply the object's
  // transform to the same two points.
  line->useWorldSpace = false;
  ExpectVec(Vec3(1, 2, 3), line->WorldPositions()[0]);
  // Scale comes before position: (1, 0, 0) doubled is (2, 0, 0), and adding (1, 2, 3) gives (3, 2,
  // 3).
  ExpectVec(Vec3(3, 2, 3), line->WorldPositions()[1]);
}

TEST(RenderComponents, ProjectorFrustumLiesAlongItsForwardAxis) {
  TestWorld t;
  GameObject* obj = t.Make("Spot");
  obj->transform().localPosition = {0, 1, 0};
  obj->transform().SetLocalEulerAngles({90, 0, 0});  // looking down
  auto* p = t.Add<Projector>(obj);
  p->fieldOfView = 90;
  // Dividing by w puts what the projector covers between -1 and 1 on each axis. The matrix is
  // asked for again on every call, so later changes to the projector's fields show in later
  // results.
  auto clip = [&](Vec3 world) {
    Vec4 c = p->viewProjectionMatrix() * Vec4(world, 1);
    return Vec3(c) / c.w;
  };
  // The projector is 1 m above the origin and looks down, so the origin lies on its axis: x and y
  // come out as 0, and z falls between the near and far planes.
  Vec3 centre = clip({0, 0, 0});
  EXPECT_NEAR(centre.x, 0, 1e-5);
  EXPECT_NEAR(centre.y, 0, 1e-5);
  EXPECT_LT(std::abs(centre.z), 1);
  // Half of 90° is 45°, and tan 45° is 1, so at 1 m the edge is 1 m from the axis: 2 falls outside
  // and 0.9 inside.
  EXPECT_GT(std::abs(clip({2, 0, 0}).x), 1);  // outside the 90° cone at 1 m
  EXPECT_LT(std::abs(clip({0.9f, 0, 0}).x), 1);
  p->orthographic = true;
  p->orthographicSize = 0.5f;
  // The size is half the extent, so the edge is now at 0.5 whatever the distance. The point at 0.6
  // would still be inside the 90° cone, which shows that the orthographic setting took effect.
  EXPECT_GT(std::abs(clip({0.6f, 0, 0}).x), 1);
  EXPECT_LT(std::abs(clip({0.4f, 0, 0}).x), 1);
}

}  // namespace
}  // namespace gemar::testing
