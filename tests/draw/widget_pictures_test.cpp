// Offscreen pictures of the sliders, switches, drop-down lists and the
// immediate-mode pass, checked by their pixels.
#include <gtest/gtest.h>

#include "platform/ui/dropdown.h"
#include "platform/ui/gui.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "tests/draw/draw_support.h"
#include "tests/support/test_world.h"
#include "tests/ui/gui_user.h"

namespace gemar::testing {
namespace {

constexpr int kW = 270, kH = 480;
const Rgb kBackground{26, 26, 26};  // the scene's dark canvas
const Rgb kBlue{0, 0, 255}, kGrey{128, 128, 128}, kWhite{255, 255, 255}, kGreen{0, 255, 0};

std::string WidgetScenario() { return std::string(GEMAR_SOURCE_DIR) + "/tests/fixtures/ui/scenarios/widgets.yaml"; }

template <class T>
T* Widget(World& world, const char* path) {
  return world.Find(path)->GetComponent<T>();
}

TEST(WidgetPictures, ASliderIsFilledUpToItsValue) {
  // Hue spans x 140 … 940 with its track across y 1528 … 1552; the handle is 80 px square.
  struct Case {
    float value;
    float filledX, emptyX;
  };
  for (Case c : {Case{0.25f, 220, 700}, Case{0.75f, 620, 900}}) {
    Shoot(WidgetScenario(), 0.02, kW, kH, [&](World& w) { Widget<Slider>(w, "Canvas/Hue")->SetValue(c.value); },
          [&](World& world, const Picture& p) {
            EXPECT_TRUE(Near(AtScreen(world, p, {c.filledX, 1540}), kBlue)) << c.value << ": " << AtScreen(world, p, {c.filledX, 1540});
            EXPECT_TRUE(Near(AtScreen(world, p, {c.emptyX, 1540}), kGrey)) << c.value << ": " << AtScreen(world, p, {c.emptyX, 1540});
            float handleX = 140 + 800 * c.value;
            EXPECT_TRUE(Near(AtScreen(world, p, {handleX, 1570}), kWhite)) << "the handle at the value";
            EXPECT_TRUE(Near(AtScreen(world, p, {c.filledX, 1570}), kBackground)) << "above the track, clear of the handle";
          });
  }
}

TEST(WidgetPictures, ASwitchShowsItsCheckMarkOnlyWhenOn) {
  for (bool on : {false, true}) {
    Shoot(WidgetScenario(), 0.02, kW, kH, [&](World& w) { Widget<Toggle>(w, "Canvas/Switch")->SetIsOn(on); },
          [&](World& world, const Picture& p) {
            // Switch draws its own box (white) and mark (green); Echo follows it through its Check image.
            EXPECT_TRUE(Near(AtScreen(world, p, {200, 1060}), on ? kGreen : kWhite)) << on << ": " << AtScreen(world, p, {200, 1060});
            EXPECT_TRUE(Near(AtScreen(world, p, {146, 1004}), kWhite)) << "the box's corner, clear of the mark";
            EXPECT_TRUE(Near(AtScreen(world, p, {460, 1060}), on ? kGreen : kBackground)) << on;
          });
  }
}

TEST(WidgetPictures, AnOpenDropDownListLiesBelowItsCaptionWithTheChosenItemMarked) {
  for (bool open : {false, true}) {
    Shoot(WidgetScenario(), 0.02, kW, kH, [&](World& w) { if (open) Widget<Dropdown>(w, "Canvas/Moons")->Show(); },
          [&](World& world, const Picture& p) {
            // Items: 0 at y 600 … 700 (chosen), 1 at 500 … 600, 2 at 400 … 500; probed at their right, clear of the labels.
            EXPECT_TRUE(Near(AtScreen(world, p, {700, 650}), open ? Rgb{204, 224, 255} : kBackground)) << open;
            EXPECT_TRUE(Near(AtScreen(world, p, {700, 550}), open ? kWhite : kBackground)) << open;
            EXPECT_TRUE(Near(AtScreen(world, p, {700, 380}), kBackground)) << "nothing below the last item";
            // The caption's arrow: a dark triangle near its right end.
            Rgb arrow = AtScreen(world, p, {690, 756});
            EXPECT_LT(arrow.r, 100) << arrow;
          });
  }
}

TEST(WidgetPictures, AnImmediateModeWindowIsDrawnWhereItsRectSays) {
  std::string error;
  ASSERT_TRUE(OffscreenContext::Shared(error)) << error;
  GuiSkin::ResetDefault();
  TestWorld t{GuiRegistry()};
  t.Add<GuiUser>(t.Make("Dialog"))->draw = [] {
    Gui::Window(0, {100, 200, 400, 300}, [](int) { Gui::Button({20, 200, 360, 80}, "OK"); }, "Notice");
  };
  t.Step();
  std::optional<Picture> picture = DrawOffscreen(t.world, kW, kH, 0, Assets(), error);
  ASSERT_TRUE(picture) << error;
  auto colour = [](Color c) { return Rgb{int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)}; };
  // Screen points have their origin at the bottom: the window spans y 1420 … 1720.
  Rgb windowColour = colour(GuiSkin::Default().window.background);
  EXPECT_TRUE(Near(AtScreen(t.world, *picture, {300, 1560}), windowColour, 16)) << AtScreen(t.world, *picture, {300, 1560});
  EXPECT_TRUE(Near(AtScreen(t.world, *picture, {300, 1480}), colour(GuiSkin::Default().button.background), 16))
      << "the button, in window coordinates: " << AtScreen(t.world, *picture, {300, 1480});
  for (Vec2 outside : {Vec2(80, 1560), Vec2(520, 1560), Vec2(300, 1740), Vec2(300, 1400)})
    EXPECT_EQ(AtScreen(t.world, *picture, outside), (Rgb{0, 0, 0})) << outside.x << ", " << outside.y;
}

// A caption too wide for its immediate-mode button is drawn smaller inside it.
TEST(WidgetPictures, AnImmediateModeCaptionTooWideForItsButtonIsDrawnSmallerInsideIt) {
  std::string error;
  ASSERT_TRUE(OffscreenContext::Shared(error)) << error;
  GuiSkin::ResetDefault();
  TestWorld t{GuiRegistry()};
  // Gui rectangles are in pixels from the top: the button spans x 100 … 260, y 200 … 280.
  t.Add<GuiUser>(t.Make("Bar"))->draw = [] { Gui::Button({100, 200, 160, 80}, "Sensationally wonderful"); };
  t.Step();
  std::optional<Picture> picture = DrawOffscreen(t.world, 2 * kW, 2 * kH, 0, Assets(), error);
  ASSERT_TRUE(picture) << error;
  const Picture& p = *picture;
  float sx = static_cast<float>(p.width) / 1080, sy = static_cast<float>(p.height) / 1920;
  int inside = 0, outside = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      Rgb c = PixelAt(p, x, y);
      float ax = (static_cast<float>(x) + 0.5f) / sx, ay = (static_cast<float>(y) + 0.5f) / sy;
      // Light text over the grey button; over the black screen (and the
      // button's dark shadow) any light pixel is text.
      if (ax > 100 && ax < 260 && ay > 200 && ay < 280) inside += c.r + c.g + c.b > 3 * 200;
      else outside += c.r + c.g + c.b > 3 * 60;
    }
  EXPECT_GT(inside, 20) << "the caption is drawn";
  EXPECT_EQ(outside, 0) << "the caption spills out of its button";
}

}  // namespace
}  // namespace gemar::testing
