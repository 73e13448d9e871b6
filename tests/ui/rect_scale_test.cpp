// An object's local scale scales its canvas rectangle about its pivot, for
// drawing and for hit-testing alike, and its children with it: a bar filled
// by scale shows as far as it is filled and catches presses only there.
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

struct ScaleCase {
  // Also used as the test's name, so it must be unique within the list and hold only letters and
  // digits, as GoogleTest requires.
  const char* name;
  Vec2 pivot;
  Vec3 scale;
  Vec4 rect;  // expected
};

class RectScale : public ::testing::TestWithParam<ScaleCase> {};

// The pivot is a fraction of the rectangle and stays put while the size is scaled around it. For
// half about the centre it sits at 100 + 0.5 * 800 = 500, the width becomes 400, and the left edge
// is 500 - 200 = 300.
TEST_P(RectScale, ScalesAboutThePivot) {
  const ScaleCase& c = GetParam();
  TestWorld t;
  GameObject* canvas = t.Make("Canvas");
  t.Add<Canvas>(canvas);
  GameObject* bar = t.Make("Bar", canvas);
  auto* rt = t.Add<RectTransform>(bar);
  rt->rect = {100, 200, 800, 100};
  rt->pivot = c.pivot;
  bar->transform().localScale = c.scale;
  Vec4 r = CanvasRectOf(*bar);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(c.rect[i], r[i], 1e-3f) << i;
}

// A scale of 0 about the right edge leaves an empty rectangle at 900, where that edge was, and not
// at the left.
INSTANTIATE_TEST_SUITE_P(Cases, RectScale,
                         ::testing::Values(ScaleCase{"Unscaled", {0.5f, 0.5f}, {1, 1, 1}, {100, 200, 800, 100}},
                                           ScaleCase{"HalfAboutTheCentre", {0.5f, 0.5f}, {0.5f, 1, 1}, {300, 200, 400, 100}},
                                           ScaleCase{"QuarterFromTheLeft", {0, 0.5f}, {0.25f, 1, 1}, {100, 200, 200, 100}},
                                           ScaleCase{"EmptyFromTheRight", {1, 0.5f}, {0, 1, 1}, {900, 200, 0, 100}},
                                           ScaleCase{"BothAxes", {0, 0}, {0.5f, 2, 1}, {100, 200, 400, 200}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RectScale, ChildrenScaleWithTheirParentAndPressesHitOnlyTheScaledRectangle) {
  TestWorld t;
  GameObject* canvas = t.Make("Canvas");
  t.Add<Canvas>(canvas);
  GameObject* bar = t.Make("Bar", canvas);
  auto* rt = t.Add<RectTransform>(bar);
  rt->rect = {100, 200, 800, 100};
  rt->pivot = {0, 0.5f};
  t.Add<Image>(bar);
  // The mark has no Image, so it cannot catch a press and the bar is the only thing to hit.
  GameObject* mark = t.Make("Mark", bar);
  t.Add<RectTransform>(mark)->rect = {400, 0, 100, 100};
  bar->transform().localScale = {0.5f, 1, 1};
  // The bar grows from its left edge at 100, so the mark's offset of 400 becomes 200 and its left
  // edge 300; its width of 100 becomes 50.
  Vec4 m = CanvasRectOf(*mark);
  EXPECT_NEAR(300, m.x, 1e-3f);
  EXPECT_NEAR(50, m.z, 1e-3f);
  // The bar now covers 100 to 500 across. The point at 450 is inside; 600 is outside, though it
  // would hit the unscaled bar, which reaches 900.
  EXPECT_EQ(&bar->GetComponent<Image>()->gameObject(), &t.world.ui().RaycastTop({450, 250})->gameObject());
  EXPECT_EQ(nullptr, t.world.ui().RaycastTop({600, 250})) << "beyond the filled half";
}

}  // namespace
}  // namespace gemar::testing
