// The dump of the immediate-mode pass: what the last repaint drew, one trace
// event per window, label and button, with its rectangle, text and font size,
// in drawing order; and the `dump: "@gui"` step that writes it.
#include <gtest/gtest.h>

#include "app/lib/scene_query.h"
#include "tests/app/scenario_files.h"
#include "tests/support/test_world.h"
#include "tests/ui/gui_user.h"

namespace gemar::testing {
namespace {

std::vector<std::string> Lines(World& world) {
  std::vector<std::string> out;
  for (TraceFields& f : GuiDumpFields(world)) {
    world.trace().Add("dump", std::move(f));
    out.push_back(FormatText(world.trace().events().back()));
  }
  return out;
}

TEST(GuiDump, ListsWhatTheRepaintDrewWithRectsTextsAndFontSizes) {
  GuiSkin::ResetDefault();
  TestWorld t{GuiRegistry()};
  t.Add<GuiUser>(t.Make("Dialog"))->draw = [] {
    Gui::Label({10, 20, 300, 40}, "Score: 3");
    Gui::Window(7, {100, 200, 400, 300}, [](int) {
      GuiStyle big = GuiSkin::Default().button;
      big.fontSize = 48;
      Gui::Button({20, 200, 360, 80}, "OK", big);
    }, "Notice");
  };
  t.Step();
  std::vector<std::string> lines = Lines(t.world);
  // Every pass of the frame runs OnGUI; only the repaint is dumped, once.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("dump gui=\"label\" window=-1 rect=\"[10, 20, 300, 40]\" text=\"Score: 3\" fontSize=32"),
            std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find("dump gui=\"window\" window=7 rect=\"[100, 200, 400, 300]\" text=\"Notice\" fontSize=32"),
            std::string::npos)
      << lines[1];
  // Inside the window: a rectangle on the screen, not relative to the window.
  EXPECT_NE(lines[2].find("dump gui=\"button\" window=7 rect=\"[120, 400, 360, 80]\" text=\"OK\" fontSize=48 pressed=false"),
            std::string::npos)
      << lines[2];
}

TEST(GuiDump, AButtonHeldDownIsPressedAndAPassThatDrawsNothingDumpsNothing) {
  GuiSkin::ResetDefault();
  TestWorld t{GuiRegistry()};
  bool show = true;
  t.Add<GuiUser>(t.Make("Dialog"))->draw = [&] {
    if (show) Gui::Button({0, 0, 200, 100}, "Hold");
  };
  // The button's centre (100, 50) from the top-left is (100, 1870) from the bottom-left.
  t.world.input().QueuePress({100, 1870});
  t.Step();
  std::vector<std::string> lines = Lines(t.world);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("pressed=true"), std::string::npos) << lines[0];
  show = false;
  t.Step();
  EXPECT_TRUE(GuiDumpFields(t.world).empty());
}

TEST(GuiDump, TheStepWritesTheEventsAndAnExpectCanFindThem) {
  // The app's fixture scene has no immediate-mode content: one event says so.
  RunResult r = PlaySteps(
      "  - dump: \"@gui\"\n"
      "  - expect: {trace: dump, contains: \"nothing drawn\"}\n"
      "  - expect: {trace: dump, count: 0}\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("1 0.017 dump gui=\"nothing drawn\"\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace gemar::testing
