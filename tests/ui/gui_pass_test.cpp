// The immediate-mode pass: how many times OnGUI runs in a frame, a button that
// answers true once per tap, what the repaint pass records (rects, texts, font
// sizes) and the app-wide default skin whose changes stay.
#include <gtest/gtest.h>

#include "platform/ui/gui.h"
#include "platform/ui/screen.h"
#include "tests/ui/gui_user.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

// The default skin outlives any one world, so a font size changed in one test would otherwise show
// up in the next. Resetting on both sides prevents that.
class GuiPassTest : public ::testing::Test {
 protected:
  void SetUp() override { GuiSkin::ResetDefault(); }
  void TearDown() override { GuiSkin::ResetDefault(); }
  // The function runs once per pass, not once per frame, so anything it counts grows several times
  // in a single step.
  GuiUser* WithGui(const std::string& name, std::function<void()> onGUI) {
    GuiUser* u = t.Add<GuiUser>(t.Make(name));
    u->draw = std::move(onGUI);
    return u;
  }
  // A GUI point (top-left origin) as a screen point (bottom-left origin).
  Vec2 Screen(Vec2 gui) const { return {gui.x, static_cast<float>(t.world.options().screenHeight) - gui.y}; }
  // Returns copies in drawing order, so the result stays usable after later steps replace the
  // record.
  std::vector<GuiDrawn> Drawn(GuiDrawn::Kind kind) const {
    std::vector<GuiDrawn> out;
    for (auto& d : t.world.gui().drawn())
      if (d.kind == kind) out.push_back(d);
    return out;
  }

  TestWorld t{GuiRegistry()};
};

TEST_F(GuiPassTest, OnGUIRunsALayoutAndARepaintPassEachFrameAndOneMoreForEachPointerChange) {
  int calls = 0;
  WithGui("Panel", [&] { ++calls; });
  t.Step();
  // The first frame is left out of the count, so only a frame with no input and no start-up work
  // is measured.
  calls = 0;
  t.Step();
  EXPECT_EQ(calls, 2);
  t.world.input().QueuePress({10, 10});
  t.Step();
  // The counter is not reset between steps: 2 from the quiet frame plus 3 for this one makes 5,
  // and the release adds another 3.
  EXPECT_EQ(calls, 5) << "layout, pointer down, repaint";
  t.world.input().QueueRelease({10, 10});
  t.Step();
  EXPECT_EQ(calls, 8) << "layout, pointer up, repaint";
  EXPECT_EQ(t.world.gui().passCount(), 3);
}

TEST_F(GuiPassTest, AButtonAnswersTrueExactlyOncePerTapOnIt) {
  int taps = 0;
  const Vec4 rect{100, 100, 200, 100};
  // The button is called in every pass of every frame, yet it may answer true in only one of them;
  // each extra true would add to the count.
  WithGui("Panel", [&] { taps += Gui::Button(rect, "Go"); });
  t.Step();
  struct Case {
    const char* what;
    Vec2 down, up;
    bool sameFrame;
    int taps;
  };
  // The button spans 100 to 300 across and 100 to 200 down, so the first point is its centre and
  // the second is well clear of it.
  const Vec2 on{200, 150}, off{600, 600};
  for (Case c : {Case{"tap on it", on, on, false, 1}, Case{"down and up in one frame", on, on, true, 1},
                 Case{"released beside it", on, off, false, 0}, Case{"pressed beside it", off, on, false, 0}}) {
    taps = 0;
    t.world.input().QueuePress(Screen(c.down));
    if (!c.sameFrame) t.Step();
    t.world.input().QueueRelease(Screen(c.up));
    // The first step takes in the release; the two after it would expose a button that goes on
    // answering true.
    t.Step(3);
    EXPECT_EQ(taps, c.taps) << c.what;
  }
}

TEST_F(GuiPassTest, APressedButtonIsRecordedPressedUntilTheRelease) {
  WithGui("Panel", [&] { Gui::Button({100, 100, 200, 100}, "Go"); });
  t.world.input().QueuePress(Screen({150, 150}));
  t.Step();
  // One entry although OnGUI ran three times this frame, because only the repaint pass records.
  // The assert also protects the indexing below.
  ASSERT_EQ(Drawn(GuiDrawn::Kind::Button).size(), 1u);
  EXPECT_TRUE(Drawn(GuiDrawn::Kind::Button)[0].pressed);
  t.world.input().QueueRelease(Screen({150, 150}));
  t.Step();
  EXPECT_FALSE(Drawn(GuiDrawn::Kind::Button)[0].pressed);
}

TEST_F(GuiPassTest, AChangedDefaultStyleStaysChangedAndACopyChangesOnlyItself) {
  // The first behaviour enlarges the default label style; the second draws a
  // label after it and a button in a copied style.
  WithGui("Notice", [] {
    // Changes the shared style in place, and does so before Other draws because Notice was made
    // first. The label in Other picks up the new size without setting anything itself.
    GuiSkin::Default().label.fontSize = 48;
    Gui::Label({0, 0, 100, 50}, "first");
  });
  WithGui("Other", [] {
    Gui::Label({0, 60, 100, 50}, "second");
    // A plain copy: enlarging it leaves the skin's own button style alone, as the last button
    // shows.
    GuiStyle big = GuiSkin::Default().button;
    big.fontSize = 42;
    Gui::Button({0, 120, 100, 50}, "copy", big);
    Gui::Button({0, 180, 100, 50}, "default");
  });
  t.Step();
  auto labels = Drawn(GuiDrawn::Kind::Label);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].text, "first");
  EXPECT_EQ(labels[0].fontSize, 48);
  EXPECT_EQ(labels[1].fontSize, 48) << "every label drawn afterwards";
  auto buttons = Drawn(GuiDrawn::Kind::Button);
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].fontSize, 42);
  EXPECT_EQ(buttons[1].fontSize, GuiStyle::kDefaultFontSize) << "the default button style is untouched";
  // The change lasts beyond the world that made it: the skin is the app's.
  TestWorld other{GuiRegistry()};
  // Nothing in this world touches the skin, so a size of 48 here can only have come from the
  // earlier one.
  other.Add<GuiUser>(other.Make("Later"))->draw = [] { Gui::Label({0, 0, 10, 10}, "later"); };
  other.Step();
  ASSERT_EQ(other.world.gui().drawn().size(), 1u);
  EXPECT_EQ(other.world.gui().drawn()[0].fontSize, 48);
}

TEST_F(GuiPassTest, AWindowIsRecordedAtItsRectAndItsContentInWindowCoordinates) {
  // The default screen, 1080 × 1920: the notice's window reaches past both side edges.
  int taps = 0, seenId = -1;
  WithGui("Dialog", [&] {
    // On the default screen this gives x = 540 - 600 = -60 and y = 960 - 275 = 685, so the window
    // sticks out by 60 on the left and on the right.
    Vec4 rect{Screen::width() / 2.0f - 600, Screen::height() / 2.0f - 275, 1200, 550};
    Gui::ModalWindow(0, rect, [&](int id) {
      seenId = id;
      // Given relative to the window and recorded relative to the screen: -60 + 10 = -50 and 685 +
      // 20 = 705.
      Gui::Label({10, 20, 1180, 500}, "");
      taps += Gui::Button({0, 0, 1200, 550}, "Have fun!");
    }, "");
  });
  t.Step();
  auto& drawn = t.world.gui().drawn();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].kind, GuiDrawn::Kind::Window);
  EXPECT_EQ(drawn[0].rect, Vec4(-60, 685, 1200, 550));
  EXPECT_EQ(drawn[1].rect, Vec4(-50, 705, 1180, 500));
  EXPECT_EQ(drawn[1].window, 0);
  EXPECT_EQ(drawn[2].text, "Have fun!");
  EXPECT_EQ(seenId, 0);
  // The exact middle of the screen is the same point whether y is counted from the top or the
  // bottom, so no conversion is needed. It lies inside the button, which fills the window.
  t.Tap({540, 960});
  EXPECT_EQ(taps, 1);
}

TEST_F(GuiPassTest, ScreenSizeFollowsTheWorldAndGuiCallsOutsideThePassDoNothing) {
  WorldOptions o = RepoOptions();
  o.screenWidth = 720;
  o.screenHeight = 1280;
  // The fixture's own world still has the default size but is never stepped here, so the screen
  // size must come from the world that ran.
  TestWorld small{GuiRegistry(), o};
  small.Step();
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1280);
  // Larger than the screen, so being missed by the pointer is not what keeps it silent; the call
  // is simply made outside OnGUI.
  EXPECT_FALSE(Gui::Button({0, 0, 5000, 5000}, "outside"));
  Gui::Label({0, 0, 10, 10}, "outside");
  small.Step();
  // No behaviour in this world draws, so an entry here could only be left over from the two calls
  // made between the frames.
  EXPECT_TRUE(small.world.gui().drawn().empty());
}

}  // namespace
}  // namespace gemar::testing
