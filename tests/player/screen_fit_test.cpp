// The app's portrait screen fitted into the player's view: letterboxing on the
// spare sides, window pixels (y down) to app screen pixels (y up) and back.
#include <gtest/gtest.h>

#include "app/player/screen_fit.h"

namespace gemar::testing {
namespace {

const Vec2 kScreen{1080, 1920};

TEST(ScreenFit, BarsGoOnTheSpareSides) {
  struct Case {
    const char* what;
    WindowRect view;
    WindowRect area;
    float scale;
  };
  const Case cases[] = {
      {"wide window: bars left and right", {0, 0, 1000, 960}, {230, 0, 540, 960}, 0.5f},
      {"tall window: bars above and below", {0, 0, 540, 1200}, {0, 120, 540, 960}, 0.5f},
      {"the screen's own shape: no bars", {0, 0, 270, 480}, {0, 0, 270, 480}, 0.25f},
      {"beside the panel", {380, 0, 540, 960}, {380, 0, 540, 960}, 0.5f},
  };
  for (const Case& c : cases) {
    ScreenFit fit = FitScreen(c.view, kScreen);
    EXPECT_FLOAT_EQ(c.scale, fit.scale) << c.what;
    EXPECT_FLOAT_EQ(c.area.x, fit.area.x) << c.what;
    EXPECT_FLOAT_EQ(c.area.y, fit.area.y) << c.what;
    EXPECT_FLOAT_EQ(c.area.width, fit.area.width) << c.what;
    EXPECT_FLOAT_EQ(c.area.height, fit.area.height) << c.what;
  }
}

TEST(ScreenFit, WindowPixelsBecomeScreenPixelsWithYUp) {
  ScreenFit fit = FitScreen({380, 0, 1000, 960}, kScreen);  // area 610…1150 wide, full height
  struct Case {
    Vec2 window;
    Vec2 screen;
    bool inside;
  };
  const Case cases[] = {
      {{610, 0}, {0, 1920}, true},       // top-left corner of the screen
      {{1150, 960}, {1080, 0}, true},    // bottom-right corner
      {{880, 480}, {540, 960}, true},    // centre
      {{620, 950}, {20, 20}, true},      // near the bottom-left
      {{500, 480}, {0, 960}, false},     // on the left bar: clamped to the edge
      {{1300, 100}, {1080, 1720}, false},  // on the right bar
  };
  for (const Case& c : cases) {
    ScreenPoint p = WindowToScreen(fit, c.window);
    EXPECT_NEAR(c.screen.x, p.position.x, 1e-3) << c.window.x << "," << c.window.y;
    EXPECT_NEAR(c.screen.y, p.position.y, 1e-3) << c.window.x << "," << c.window.y;
    EXPECT_EQ(c.inside, p.inside) << c.window.x << "," << c.window.y;
  }
}

TEST(ScreenFit, ScreenToWindowUndoesWindowToScreen) {
  ScreenFit fit = FitScreen({0, 0, 700, 1500}, kScreen);
  for (Vec2 s : {Vec2{0, 0}, Vec2{1080, 1920}, Vec2{540, 960}, Vec2{123, 1700}}) {
    ScreenPoint back = WindowToScreen(fit, ScreenToWindow(fit, s));
    EXPECT_TRUE(back.inside);
    EXPECT_NEAR(s.x, back.position.x, 1e-3);
    EXPECT_NEAR(s.y, back.position.y, 1e-3);
  }
}

TEST(ScreenFit, AnEmptyViewCatchesNothing) {
  // A window shrunk to the panel's width leaves no view: nothing is inside, nothing divides by zero.
  ScreenFit fit = FitScreen({380, 0, 0, 960}, kScreen);
  EXPECT_EQ(0, fit.scale);
  EXPECT_FALSE(WindowToScreen(fit, {380, 10}).inside);
}

}  // namespace
}  // namespace gemar::testing
