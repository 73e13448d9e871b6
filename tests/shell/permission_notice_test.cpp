// The camera-permission notice: where its window sits on each screen, when it
// is made and goes, what its tap asks for, and the tracker it lets start.
#include <gtest/gtest.h>

#include "platform/ar/tracker.h"
#include "platform/device/device.h"
#include "platform/ui/gui.h"
#include "platform/ui/screen.h"
#include "shell/ar_warning.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

TEST(PermissionNotice, WindowRectanglePerScreenSize) {
  struct Case {
    int w, h;
    Vec4 rect;
  } cases[] = {
      {1080, 1920, {-60, 685, 1200, 550}},  // reaches past both sides of a narrow phone
      {1200, 550, {0, 0, 1200, 550}},
      {1441, 1001, {120, 225, 1200, 550}},  // odd sizes halve rounding down
      {1920, 1080, {360, 265, 1200, 550}},
      {0, 0, {-600, -275, 1200, 550}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Vec4 r = PermissionsRationaleDialog::WindowRect(c.w, c.h);
    EXPECT_EQ(c.rect, r);
  }
}

class NoticeWorld : public ::testing::Test {
 protected:
  void SetUp() override { GuiSkin::ResetDefault(); }
  void TearDown() override { GuiSkin::ResetDefault(); }
  // A marker scene with the warning, the permission as given.
  void Start(bool granted, bool answer) {
    t.world.device().SetPermissionGranted(granted);
    t.world.device().SetPermissionAnswer(answer);
    t.world.tracker().SceneLoaded(true);
    t.world.tracker().QueueStarted();
    t.world.tracker().onStarted.AddListener([this] { ++started; });
    t.Add<ARWarning>(t.Make("Warning"));
    t.Step();
  }
  bool NoticeShown() { return t.world.Find("PermissionsRationaleDialog") != nullptr; }
  // The window drawn by the last pass, if any.
  const GuiDrawn* Window() {
    for (auto& d : t.world.gui().drawn())
      if (d.kind == GuiDrawn::Kind::Window) return &d;
    return nullptr;
  }
  void TapCentre() {
    t.Tap({540, 960});
    t.Step();
  }
  TestWorld t;
  int started = 0;
};

TEST_F(NoticeWorld, GrantedAlreadyMakesNoNotice) {
  Start(true, true);
  EXPECT_FALSE(NoticeShown());
  EXPECT_EQ(nullptr, Window());
  EXPECT_EQ(1, started);
}

TEST_F(NoticeWorld, DeniedShowsTheNoticeWithItsTextAndFont) {
  Start(false, false);
  ASSERT_TRUE(NoticeShown());
  const GuiDrawn* w = Window();
  ASSERT_NE(nullptr, w);
  EXPECT_EQ((Vec4{-60, 685, 1200, 550}), w->rect);
  bool button = false;
  for (auto& d : t.world.gui().drawn())
    if (d.kind == GuiDrawn::Kind::Button) {
      button = true;
      EXPECT_EQ(PermissionsRationaleDialog::kText, d.text);
      EXPECT_EQ(42, d.fontSize);
      EXPECT_EQ((Vec4{-60, 685, 1200, 550}), d.rect);
    }
  EXPECT_TRUE(button);
  EXPECT_EQ(48, GuiSkin::Default().label.fontSize) << "the notice's label size stays for the app";
  EXPECT_EQ(0, started);
}

TEST_F(NoticeWorld, TapAsksAndARefusalKeepsTheNotice) {
  Start(false, false);
  TapCentre();
  EXPECT_EQ(1, t.Count("permission"));
  EXPECT_TRUE(NoticeShown());
  EXPECT_EQ(0, started);
  TapCentre();  // each tap asks again; repeats are harmless
  EXPECT_EQ(2, t.Count("permission"));
  EXPECT_TRUE(NoticeShown());
  EXPECT_EQ(0, started);
}

TEST_F(NoticeWorld, TapThatGrantsRemovesTheNoticeAndStartsTheTracker) {
  Start(false, true);
  TapCentre();
  EXPECT_FALSE(NoticeShown());
  EXPECT_EQ(nullptr, Window());
  EXPECT_EQ(1, started);
  t.Step(5);
  EXPECT_EQ(1, started) << "one started notification";
}

TEST_F(NoticeWorld, GrantFromElsewhereAlsoStartsTheTracker) {
  Start(false, false);
  t.world.device().SetPermissionGranted(true);  // granted in the system settings, no tap
  t.Step(2);
  EXPECT_FALSE(NoticeShown());
  EXPECT_EQ(1, started);
}

}  // namespace
}  // namespace gemar::testing
