// The camera's own picture as the AR view's background: drawn in place of the
// table top, the right way up and cropped to cover the screen, without the
// stand-in marker picture, under the AR content; only in scenes with a marker.
#include <gtest/gtest.h>

#include "app/draw/frame_drawer.h"
#include "tests/draw/draw_support.h"

namespace gemar::testing {
namespace {

constexpr int kW = 270, kH = 480;

// A picture in the screen's own shape (9 x 16), one colour per quadrant:
// top-left red, top-right blue, bottom-left green, bottom-right yellow.
struct Quadrants {
  static constexpr int kWidth = 18, kHeight = 32;
  std::vector<uint8_t> rgb;
  Quadrants() {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        bool top = y < kHeight / 2, left = x < kWidth / 2;
        Rgb c = top ? (left ? kTopLeft : kTopRight) : (left ? kBottomLeft : kBottomRight);
        rgb.insert(rgb.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b)});
      }
  }
  static constexpr Rgb kTopLeft{230, 20, 20}, kTopRight{20, 20, 230}, kBottomLeft{20, 200, 20}, kBottomRight{230, 230, 20};
};

// Plays a drawing scenario to `at` seconds and draws the frame with its own
// drawer, which `prepare` may hand a camera picture first.
void DrawWith(const std::string& scenario, double at, const std::function<void(FrameDrawer&)>& prepare,
              const std::function<void(World&, const Picture&)>& check) {
  std::string error;
  ASSERT_TRUE(OffscreenContext::Shared(error)) << error;
  bool drawn = false;
  RunOptions run;
  run.stopAt = at;
  run.atStop = [&](World& world) {
    OffscreenTarget target(kW, kH, 0);
    ASSERT_EQ(target.error(), "");
    target.Bind();
    FrameDrawer drawer(DrawOptions{Assets(), ""});
    prepare(drawer);
    drawer.Draw(world, 0, 0, kW, kH);
    drawn = true;
    check(world, target.Read());
  };
  std::ostringstream out, err;
  EXPECT_EQ(RunScenarioFile(scenario, run, out, err), 0) << err.str();
  EXPECT_TRUE(drawn) << err.str();
}

TEST(CameraBackground, TheCameraPictureCoversTheScreenTheRightWayUp) {
  Quadrants q;
  DrawWith(DrawScenario("marker.yaml"), 2.0,
           [&](FrameDrawer& d) { d.SetCameraFrame(q.rgb.data(), Quadrants::kWidth, Quadrants::kHeight); },
           [&](World& world, const Picture& p) {
             // Screen points: origin bottom-left; the marker is lost, so only the camera is seen.
             EXPECT_TRUE(Near(AtScreen(world, p, {100, 1800}), Quadrants::kTopLeft)) << AtScreen(world, p, {100, 1800});
             EXPECT_TRUE(Near(AtScreen(world, p, {980, 1800}), Quadrants::kTopRight)) << AtScreen(world, p, {980, 1800});
             EXPECT_TRUE(Near(AtScreen(world, p, {100, 100}), Quadrants::kBottomLeft)) << AtScreen(world, p, {100, 100});
             EXPECT_TRUE(Near(AtScreen(world, p, {980, 100}), Quadrants::kBottomRight)) << AtScreen(world, p, {980, 100});
           });
}

TEST(CameraBackground, AWiderPictureIsCroppedAtItsSides) {
  // 64 x 16: the screen keeps the middle 9/32 of its width; the outer columns
  // (black) are cut off and the middle (grey) fills the screen edge to edge.
  std::vector<uint8_t> rgb;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t v = x >= 20 && x < 44 ? 128 : 0;
      rgb.insert(rgb.end(), {v, v, v});
    }
  DrawWith(DrawScenario("marker.yaml"), 2.0, [&](FrameDrawer& d) { d.SetCameraFrame(rgb.data(), 64, 16); },
           [&](World& world, const Picture& p) {
             for (Vec2 at : {Vec2(10, 960), Vec2(1070, 960), Vec2(540, 10), Vec2(540, 1910)})
               EXPECT_TRUE(Near(AtScreen(world, p, at), Rgb{128, 128, 128}, 6)) << at.x << ", " << at.y << ": "
                                                                                  << AtScreen(world, p, at);
           });
}

TEST(CameraBackground, ContentIsDrawnOverItAndTheStandInMarkerIsNot) {
  const Rgb camera{40, 170, 200};
  std::vector<uint8_t> rgb;
  for (int i = 0; i < 9 * 16; ++i) rgb.insert(rgb.end(), {uint8_t(camera.r), uint8_t(camera.g), uint8_t(camera.b)});
  auto red = [](Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; };
  Vec3 block{0, 0, 0.47f}, beside{0.035f, 0.035f, 0.5f};
  // Tracked at 1.0 s: the block on the marker is shown.
  DrawWith(DrawScenario("marker.yaml"), 1.0, [&](FrameDrawer& d) { d.SetCameraFrame(rgb.data(), 9, 16); },
           [&](World& world, const Picture& p) {
             EXPECT_TRUE(red(AtWorld(world, p, block))) << AtWorld(world, p, block);
             EXPECT_TRUE(Near(AtWorld(world, p, beside), camera)) << "the real marker is in the camera's picture: "
                                                                  << AtWorld(world, p, beside);
           });
  // Cleared again: the stand-in marker picture is back around the block.
  DrawWith(DrawScenario("marker.yaml"), 1.0,
           [&](FrameDrawer& d) {
             d.SetCameraFrame(rgb.data(), 9, 16);
             d.ClearCameraFrame();
             EXPECT_FALSE(d.hasCameraFrame());
           },
           [&](World& world, const Picture& p) {
             EXPECT_FALSE(Near(AtWorld(world, p, beside), camera, 30)) << AtWorld(world, p, beside);
           });
}

TEST(CameraBackground, WithoutAPictureTheTableTopIsDrawn) {
  // No frame, an empty one, or a zero size: the wooden table top (reddish brown).
  std::vector<uint8_t> none;
  for (int size : {-1, 0}) {
    DrawWith(DrawScenario("marker.yaml"), 2.0,
             [&](FrameDrawer& d) {
               if (size == 0) d.SetCameraFrame(none.data(), 0, 0);
               EXPECT_FALSE(d.hasCameraFrame());
             },
             [&](World& world, const Picture& p) {
               Rgb table = AtScreen(world, p, {540, 960});
               EXPECT_TRUE(table.r > 40 && table.r > table.g && table.g > table.b) << table;
             });
  }
}

TEST(CameraBackground, AScreenWithoutAMarkerShowsNoCamera) {
  std::vector<uint8_t> rgb(9 * 16 * 3, 200);
  // The renderers scene has no marker: its camera's own background colour (black) stays.
  DrawWith(DrawScenario("renderers.yaml"), 0.1, [&](FrameDrawer& d) { d.SetCameraFrame(rgb.data(), 9, 16); },
           [&](World& world, const Picture& p) { EXPECT_EQ(AtWorld(world, p, {1, 0, 5}), (Rgb{0, 0, 0})); });
}

}  // namespace
}  // namespace gemar::testing
