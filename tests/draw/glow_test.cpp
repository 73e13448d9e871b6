// Glowing lines: a line whose material has the colour "_MKGlowColor" is drawn
// with a soft halo of that colour, wider than the line and fading outward;
// the line itself keeps its own colours on top.
#include <gtest/gtest.h>

#include "platform/render/line_renderer.h"
#include "tests/draw/draw_support.h"

namespace gemar::testing {
namespace {

constexpr int kW = 270, kH = 480;

TEST(GlowingLines, AHaloOfTheGlowColourFadesOutAroundTheLine) {
  // Along the first segment, from (-1.2, 0) toward (0, 0.5): points at a given
  // distance across it (the line is 0.3 wide).
  const Vec3 start{-1.0f, 0.5f / 1.2f * 0.2f, 5};
  const Vec3 across = glm::normalize(Vec3(0.5f, -1.2f, 0));
  for (bool glow : {false, true}) {
    SCOPED_TRACE(glow ? "glowing" : "plain");
    Shoot(DrawScenario("lines.yaml"), 0.1, kW, kH,
          [glow](World& world) {
            if (glow) world.Find("Line")->GetComponent<LineRenderer>()->material.SetColor("_MKGlowColor", {0, 1, 0, 1});
          },
          [&](World& world, const Picture& p) {
            Rgb core = AtWorld(world, p, start);
            Rgb near = AtWorld(world, p, start + across * 0.25f);
            Rgb far = AtWorld(world, p, start + across * 0.45f);
            Rgb beyond = AtWorld(world, p, start + across * 0.7f);
            EXPECT_GT(core.r, 150) << "the line's own colour on top: " << core;
            if (glow) {
              EXPECT_GT(near.g, 40) << near;
              EXPECT_GT(near.g, far.g) << "fading outward: " << near << " then " << far;
              EXPECT_EQ(0, near.r + near.b) << near;
            } else {
              EXPECT_EQ(Rgb{}, near);
            }
            EXPECT_EQ(Rgb{}, beyond) << "the halo ends";
          });
  }
}

}  // namespace
}  // namespace gemar::testing
