// `gemar shot` as a command: its size argument, where the screen goes in the
// picture, and the errors that give exit status 2 instead of a picture.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/draw/view_fit.h"
#include "tests/draw/draw_support.h"

namespace gemar::testing {
namespace {

TEST(ShotSize, ReadsWidthByHeightAndRefusesAnythingElse) {
  struct Case {
    const char* text;
    bool ok;
    // Compared only for accepted texts; the zeros in the refused rows are fillers.
    int w, h;
  } cases[] = {{"540x960", true, 540, 960}, {"1X2", true, 1, 2},   {"8192x8192", true, 8192, 8192},
               {"0x10", false, 0, 0},       {"10", false, 0, 0},    {"axb", false, 0, 0},
               {"10x", false, 0, 0},        {"-5x5", false, 0, 0},  {"8193x10", false, 0, 0},
               {"10x10x", false, 0, 0},     {" 10x10", false, 0, 0}, {"", false, 0, 0}};
  for (const Case& c : cases) {
    int w = 0, h = 0;
    std::string error;
    EXPECT_EQ(ParseShotSize(c.text, w, h, error), c.ok) << "\"" << c.text << "\"";
    if (c.ok) {
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(h, c.h);
    } else {
      // Every refusal, the empty text's included, has to name the option so that the user knows
      // which argument to mend.
      EXPECT_NE(error.find("--size"), std::string::npos) << error;
    }
  }
}

// The 1080 × 1920 screen is scaled by the tighter side and the rest is split evenly. At 1000 × 960
// the height limits it: the width is 960 · 1080 / 1920 = 540 and each bar (1000 - 540) / 2 = 230.
// In the tall case the bars are (2000 - 960) / 2 = 520, and the viewport's own y of 20 makes it
// 540. A viewport without width gives an empty rectangle at its own corner, not a division by zero
// or a negative size.
TEST(DrawerScreenFit, KeepsTheScreensAspectCentredInTheViewport) {
  struct Case {
    ViewRect viewport;
    ViewRect expected;
  } cases[] = {
      {{0, 0, 540, 960}, {0, 0, 540, 960}},        // same aspect: all of it
      {{0, 0, 1000, 960}, {230, 0, 540, 960}},     // wide window: bars left and right
      {{10, 20, 540, 2000}, {10, 540, 540, 960}},  // tall: bars above and below
      {{5, 5, 0, 100}, {5, 5, 0, 0}},              // nothing to draw in
  };
  for (const Case& c : cases) {
    ViewRect r = FitScreen(1080, 1920, c.viewport);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
  }
}

TEST(ShotCommand, WritesThePictureAtTheAskedSize) {
  // The process id keeps test processes running at the same time from writing to one another's
  // picture.
  std::string out = (std::filesystem::temp_directory_path() / ("gemar_shot_test-" + std::to_string(::getpid()) + ".png")).string();
  // A picture left by an earlier run would otherwise satisfy the checks below even if the command
  // wrote nothing.
  std::filesystem::remove(out);
  ShotOptions o;
  o.scenario = DrawScenario("renderers.yaml");
  o.at = 0.05;
  o.out = out;
  o.width = 90;
  o.height = 160;
  o.assetsDir = Assets();
  std::ostringstream err;
  ASSERT_EQ(ShotCommand(o, err), 0) << err.str();
  std::string error;
  Picture p = ReadPicture(out, error);
  // An unreadable file gives an empty picture, so this stops with the reader's message before the
  // sizes are compared.
  ASSERT_FALSE(p.empty()) << error;
  EXPECT_EQ(p.width, 90);
  EXPECT_EQ(p.height, 160);
  std::filesystem::remove(out);
}

TEST(ShotCommand, ErrorsAreMessagesWithStatusTwo) {
  std::string tmp = std::filesystem::temp_directory_path().string();
  struct Case {
    const char* what;
    std::string scenario;
    double at;
    std::string out;
    // A piece of the message that names the cause, so that a row cannot pass by failing for some
    // other reason.
    const char* says;
  } cases[] = {
      {"unwritable file", DrawScenario("renderers.yaml"), 0.05, tmp + "/no-such-folder/x.png", "cannot write"},
      {"missing scenario", DrawScenario("no-such.yaml"), 0.05, tmp + "/gemar_never.png", "no-such.yaml"},
      {"malformed scenario", std::string(GEMAR_SOURCE_DIR) + "/tests/fixtures/draw/build.yaml", 0.05, tmp + "/gemar_never.png", "build.yaml"},
      {"negative moment", DrawScenario("renderers.yaml"), -1, tmp + "/gemar_never.png", "--at"},
      {"start scene does not load", DrawScenario("broken_start.yaml"), 1, tmp + "/gemar_never.png", "did not load"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShotOptions o;
    o.scenario = c.scenario;
    o.at = c.at;
    o.out = c.out;
    o.width = 54;
    o.height = 96;
    o.assetsDir = Assets();
    std::ostringstream err;
    EXPECT_EQ(ShotCommand(o, err), 2);
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    // Checked after every row: a command that fails must not leave a picture behind. The first
    // row's output path lies in a folder that does not exist.
    EXPECT_FALSE(std::filesystem::exists(tmp + "/gemar_never.png"));
  }
}

TEST(ShotCommand, PlaysOnPastTheLastStepToTheMoment) {
  // The renderers scenario has 3 frames of steps; a moment well after them is still reached.
  bool reached = false;
  Shoot(DrawScenario("renderers.yaml"), 1.0, 27, 48, nullptr, [&](World& world, const Picture&) {
    EXPECT_GE(world.time().time, 1.0 - 1e-6);
    // Time moves in whole frames, so the stop may come up to one frame of 1/60 s after the moment
    // asked for; the 1e-6 allows for rounding.
    EXPECT_LT(world.time().time, 1.0 + 1.0 / 60 + 1e-6);
    reached = true;
  });
  // The checks above run only inside the callback, so without this flag the test would pass even
  // if the moment never came.
  EXPECT_TRUE(reached);
}

}  // namespace
}  // namespace gemar::testing

namespace gemar::testing {
namespace {

TEST(ShotCommand, StepsAfterTheMomentAreNotPlayed) {
  std::ostringstream out, err;
  // This run sets the baseline: the scenario does hold a failing step, so the 0 below can only
  // come from stopping before it.
  EXPECT_EQ(RunScenarioFile(DrawScenario("late_expect.yaml"), {}, out, err), 1);  // played in full, it fails
  int stops = 0;
  RunOptions run;
  run.stopAt = 0.5;
  run.atStop = [&](World& world) {
    ++stops;
    EXPECT_NEAR(world.time().time, 0.5, 1.0 / 60);
  };
  // Both runs write to the same streams, so a failure message here also carries what the first run
  // reported.
  EXPECT_EQ(RunScenarioFile(DrawScenario("late_expect.yaml"), run, out, err), 0) << err.str();
  // The stop callback must run once, not again on each frame after the moment has passed.
  EXPECT_EQ(stops, 1);
}

}  // namespace
}  // namespace gemar::testing
