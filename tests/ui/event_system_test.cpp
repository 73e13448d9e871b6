// The UI event system: which widget a press reaches, when a button clicks, and
// what stays selected.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "tests/support/probe.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

// A world with one canvas and ways to put widgets on it.
struct UiRig {
  // The canvas is made before anything else, so canvases and widgets that a test adds later come
  // after it in the scene. Both pointers are filled in the body because they need a constructed
  // world.
  explicit UiRig(WorldOptions options = RepoOptions()) : t(ProbeRegistry(), std::move(options)) {
    canvasObj = t.Make("Canvas");
    canvas = t.Add<Canvas>(canvasObj);
  }
  // The rect is x, y, width, height in canvas units, measured from the parent's rectangle. The
  // Image is what a press can hit: a Button on an object without one would have nothing to catch
  // the pointer.
  GameObject* Widget(GameObject* parent, const std::string& name, Vec4 rect) {
    GameObject* o = t.Make(name, parent);
    t.Add<RectTransform>(o)->rect = rect;
    t.Add<Image>(o);
    return o;
  }
  // Clicks are counted by name, so two buttons sharing a name in one rig would share a count. The
  // listener captures this, so a rig must stay where it was built once it has buttons.
  Button* MakeButton(GameObject* parent, const std::string& name, Vec4 rect) {
    Button* b = t.Add<Button>(Widget(parent, name, rect));
    b->onClick.AddListener([this, name] { ++clicks[name]; });
    return b;
  }
  // The lookup gives an optional that is empty for an object outside any canvas, so the button
  // must be on one before this dereferences it.
  Vec2 Centre(const Button* b) { return *t.world.ui().ScreenCenterOf(b->gameObject()); }
  // Queued input is only seen by the next frame, so each helper steps once. Press followed by
  // Release therefore spans two frames; a test that wants both in one frame queues them itself.
  void Press(Vec2 at) {
    t.world.input().QueuePress(at);
    t.Step();
  }
  void Release(Vec2 at) {
    t.world.input().QueueRelease(at);
    t.Step();
  }
  // Catches clicks on buttons the test did not expect. Reading clicks by a name that never clicked
  // inserts a zero, which leaves the sum unchanged.
  int Total() const {
    int n = 0;
    for (auto& [name, c] : clicks) n += c;
    return n;
  }
  GameObject* Selected() { return t.world.ui().currentSelectedGameObject(); }

  TestWorld t;
  GameObject* canvasObj;
  Canvas* canvas;
  std::map<std::string, int> clicks;
};

// Probe::Reset is static, so whatever it clears is shared by all tests in the process. Clearing
// before and after keeps this suite independent of its neighbours in both directions.
class EventSystemClicks : public ::testing::Test {
 protected:
  void SetUp() override { Probe::Reset(); }
  void TearDown() override { Probe::Reset(); }
};

// In each case the button Under spans 200 to 400 on both axes, the cover step changes what lies
// over or around it, and one press and release at its centre shows who gets the click.
TEST_F(EventSystemClicks, TopmostWidgetWins) {
  struct Case {
    const char* what;
    std::function<void(UiRig&, Button* under)> cover;
    const char* winner;  // "" = no button clicks
  } cases[] = {
      {"a later sibling button over it", [](UiRig& r, Button*) { r.MakeButton(r.canvasObj, "Over", {100, 100, 400, 400}); },
       "Over"},
      {"a later panel over it blocks it", [](UiRig& r, Button*) { r.Widget(r.canvasObj, "Panel", {0, 0, 1080, 1920}); },
       ""},
      {"a panel over it that does not catch the pointer",
       [](UiRig& r, Button*) {
         // The panel is still drawn last and fills the screen; only the flag differs from the
         // blocking case above, so the flag alone must let the press through.
         r.Widget(r.canvasObj, "Panel", {0, 0, 1080, 1920})->GetComponent<Image>()->raycastTarget = false;
       },
       "Under"},
      {"an earlier sibling under it",
       [](UiRig& r, Button* under) {
         // Before spans 100 to 500 and is made after Under, so at this point it would win just as
         // Over does. Moving Under into a newer holder is what reverses the order.
         r.MakeButton(r.canvasObj, "Before", {100, 100, 400, 400});
         under->transform().SetParent(&r.t.Make("Holder", r.canvasObj)->transform());  // now after Before
       },
       "Under"},
      {"its own caption and icon",
       [](UiRig& r, Button* under) {
         // The caption and icon are children and so lie over the button. The icon fills all 200 by
         // 200 units of it, so the press meets the icon first and has to be credited to the button
         // above it in the hierarchy.
         r.t.Add<Text>(r.t.Make("Caption", &under->gameObject()))->text = "Go";
         r.Widget(&under->gameObject(), "Icon", {0, 0, 200, 200});
       },
       "Under"},
      {"a later canvas over it",
       [](UiRig& r, Button*) {
         GameObject* c2 = r.t.Make("Canvas2");
         r.t.Add<Canvas>(c2);
         r.MakeButton(c2, "OnTop", {0, 0, 1080, 1920});
       },
       "OnTop"},
      {"a later canvas sorted below it",
       [](UiRig& r, Button*) {
         GameObject* c2 = r.t.Make("Canvas2");
         // Being later would put this canvas on top, as in the previous case, so the lower sorting
         // order has to outrank scene order.
         r.t.Add<Canvas>(c2)->sortingOrder = -1;
         r.MakeButton(c2, "Below", {0, 0, 1080, 1920});
       },
       "Under"},
      {"its canvas sorted above a later one",
       [](UiRig& r, Button*) {
         // With 4 against 3, both canvases have an explicit order, and the higher one wins
         // although its canvas is the earlier of the two.
         r.canvas->sortingOrder = 4;
         GameObject* c2 = r.t.Make("Canvas2");
         r.t.Add<Canvas>(c2)->sortingOrder = 3;
         r.MakeButton(c2, "Below", {0, 0, 1080, 1920});
       },
       "Under"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    UiRig r;
    Button* under = r.MakeButton(r.canvasObj, "Under", {200, 200, 200, 200});
    c.cover(r, under);
    // Measured after the cover step, because that step may have moved the button to another
    // parent.
    Vec2 at = r.Centre(under);
    r.Press(at);
    r.Release(at);
    if (*c.winner) {
      // The total is checked as well as the winner, so a press that clicked both the top button
      // and the one beneath would fail.
      EXPECT_EQ(1, r.clicks[c.winner]);
      EXPECT_EQ(1, r.Total());
    } else {
      EXPECT_EQ(0, r.Total());
    }
  }
}

TEST_F(EventSystemClicks, ClickNeedsTheReleaseOverThePressedButton) {
  struct Case {
    const char* what;
    const char* pressOn;  // "A", "B" or "" (empty screen)
    const char* releaseOn;
    int clicksA, clicksB;
  } cases[] = {
      {"press and release on A", "A", "A", 1, 0},
      {"press on A, release on B", "A", "B", 0, 0},
      {"press on empty space, release on A", "", "A", 0, 0},
      {"press on A, release on empty space", "A", "", 0, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    UiRig r;
    // On the default screen the centres are (100, 100) for A and (600, 100) for B. The point
    // (1000, 1900) lies outside both rectangles and serves as empty screen.
    std::map<std::string, Vec2> at = {{"A", r.Centre(r.MakeButton(r.canvasObj, "A", {0, 0, 200, 200}))},
                                      {"B", r.Centre(r.MakeButton(r.canvasObj, "B", {500, 0, 200, 200}))},
                                      {"", {1000, 1900}}};
    r.Press(at[c.pressOn]);
    EXPECT_EQ(0, r.Total()) << "nothing on the press alone";
    // The pointer travels in a frame of its own, so by the release it is already over the new
    // place, as in a real drag.
    r.t.world.input().QueueMove(at[c.releaseOn]);
    r.t.Step();
    r.Release(at[c.releaseOn]);
    EXPECT_EQ(c.clicksA, r.clicks["A"]);
    EXPECT_EQ(c.clicksB, r.clicks["B"]);
  }
}

TEST_F(EventSystemClicks, PressAndReleaseInOneFrameClicks) {
  UiRig r;
  Vec2 at = r.Centre(r.MakeButton(r.canvasObj, "A", {0, 0, 200, 200}));
  // Both events wait in the queue for the same step, so the press must be handled before the
  // release within that frame for a click to result.
  r.t.world.input().QueuePress(at);
  r.t.world.input().QueueRelease(at);
  r.t.Step();
  EXPECT_EQ(1, r.clicks["A"]);
}

TEST_F(EventSystemClicks, SwitchedOffWidgetsGetNoClick) {
  struct Case {
    const char* what;
    // Null marks the case where the button works normally at the press and is destroyed before the
    // release.
    std::function<void(UiRig&, Button*)> switchOff;
    bool buttonItselfOff;  // Press() from code is refused too
  } cases[] = {
      {"canvas disabled", [](UiRig& r, Button*) { r.canvas->SetEnabled(false); }, false},
      {"canvas object inactive", [](UiRig& r, Button*) { r.canvasObj->SetActive(false); }, true},
      {"button object inactive", [](UiRig& r, Button* b) { b->gameObject().SetActive(false); }, true},
      {"button not interactable", [](UiRig& r, Button* b) { b->interactable = false; }, true},
      {"button component disabled", [](UiRig& r, Button* b) { b->SetEnabled(false); }, true},
      {"its image disabled", [](UiRig& r, Button* b) { b->gameObject().GetComponent<Image>()->SetEnabled(false); },
       false},
      {"its image not catching the pointer",
       [](UiRig& r, Button* b) { b->gameObject().GetComponent<Image>()->raycastTarget = false; }, false},
      {"destroyed between press and release", nullptr, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    UiRig r;
    // The panel fills the screen behind the button, so once the button drops out the press lands
    // on an ancestor that has no Button. That must not count as a click either.
    GameObject* panel = r.Widget(r.canvasObj, "Panel", {0, 0, 1080, 1920});
    Button* b = r.MakeButton(panel, "A", {0, 0, 200, 200});
    // Taken while everything is still switched on, so each case presses the spot where the button
    // was.
    Vec2 at = r.Centre(b);
    if (c.switchOff) {
      c.switchOff(r, b);
      EXPECT_EQ(nullptr, r.t.world.ui().ButtonAt(at));
      r.Press(at);
      r.Release(at);
    } else {
      r.Press(at);
      // The press has already chosen this button, so the release arrives with its target gone.
      // From here on b must not be used, which is why this case has buttonItselfOff false.
      r.t.world.DestroyImmediate(&b->gameObject());
      r.Release(at);
    }
    EXPECT_EQ(0, r.Total());
    if (c.buttonItselfOff) {
      b->Press();
      EXPECT_EQ(0, r.Total());
    }
  }
}

TEST_F(EventSystemClicks, PressedButtonBecomesTheSelectedControlAndStaysSo) {
  UiRig r;
  Button* a = r.MakeButton(r.canvasObj, "A", {0, 0, 200, 200});
  Button* b = r.MakeButton(r.canvasObj, "B", {500, 0, 200, 200});
  EXPECT_EQ(nullptr, r.Selected());
  r.Press(r.Centre(a));
  EXPECT_EQ(&a->gameObject(), r.Selected()) << "selected from the press on";
  r.Release(r.Centre(a));
  r.t.Step(5);
  EXPECT_EQ(&a->gameObject(), r.Selected()) << "kept while nothing else is pressed";
  // Pressing B and releasing over A separates the two rules: selection moves to B at the press,
  // while neither button clicks, so the total stays at 1.
  r.Press(r.Centre(b));
  r.Release(r.Centre(a));
  EXPECT_EQ(&b->gameObject(), r.Selected()) << "the press decides, not the release";
  EXPECT_EQ(1, r.Total()) << "only the first press and release clicked";
  r.Press({1000, 1900});
  EXPECT_EQ(nullptr, r.Selected()) << "a press on no control clears it";
  r.Release({1000, 1900});
  // B is selected again before it is destroyed, so the null afterwards comes from the destruction
  // and not from the earlier press on empty screen.
  r.Press(r.Centre(b));
  r.t.world.DestroyImmediate(&b->gameObject());
  EXPECT_EQ(nullptr, r.Selected());
}

// The screen is half the canvas size of 1080 by 1920, so canvas units are halved on screen. The
// button's centre is (100 + 100, 200 + 50) = (200, 250) on the canvas and (100, 125) on screen.
TEST_F(EventSystemClicks, ScreenPointsScaleToTheCanvas) {
  WorldOptions small = RepoOptions();
  small.screenWidth = 540;
  small.screenHeight = 960;
  UiRig r(small);
  Button* b = r.MakeButton(r.canvasObj, "A", {100, 200, 200, 100});
  GameObject* child = r.t.Make("Inner", &b->gameObject());
  // On the canvas the child's centre is 100 + 10 + 15 = 125 across and 200 + 20 + 20 = 240 up,
  // which halves to (62.5, 120).
  r.t.Add<RectTransform>(child)->rect = {10, 20, 30, 40};
  EXPECT_EQ(Vec2(100, 125), r.Centre(b));
  EXPECT_EQ(Vec2(62.5f, 120), *r.t.world.ui().ScreenCenterOf(*child)) << "relative to its parent's rectangle";
  EXPECT_FALSE(r.t.world.ui().ScreenCenterOf(*r.t.Make("OffCanvas")));
  // The button covers canvas x 100 to 300, so screen x 50 to 150: 40 misses and 60 hits. Without
  // scaling 60 would miss as well.
  EXPECT_EQ(nullptr, r.t.world.ui().ButtonAt({40, 125}));
  EXPECT_EQ(b, r.t.world.ui().ButtonAt({60, 125}));
  r.Press({100, 125});
  r.Release({100, 125});
  EXPECT_EQ(1, r.clicks["A"]);
}

TEST_F(EventSystemClicks, ClickCallsEveryEntryWhetherItsTargetIsActiveAndSkipsDestroyedOnes) {
  UiRig r;
  Button* b = r.MakeButton(r.canvasObj, "A", {0, 0, 200, 200});
  GameObject* sleeping = r.t.Make("Sleeping");
  Probe* ps = r.t.Add<Probe>(sleeping);
  sleeping->SetActive(false);
  GameObject* gone = r.t.Make("Gone");
  Probe* pg = r.t.Add<Probe>(gone);
  for (Probe* p : {ps, pg}) {
    Listeners::Entry e;
    // These entries name a component, an operation and an argument instead of holding a function.
    // They are added while both targets exist, so one of them has lost its target by the time of
    // the click.
    e.component = p;
    e.op = p->type().FindOp("Count");
    e.arg = 5;
    b->onClick.entries().push_back(e);
  }
  GameObject* owner = r.t.Make("Owner");
  int ownerCalls = 0;
  // A listener added with an owner lasts only as long as that owner; destroying it below must
  // silence the callback.
  b->onClick.AddListener(owner, [&] { ++ownerCalls; });
  r.t.world.DestroyImmediate(gone);
  r.t.world.DestroyImmediate(owner);
  r.Press(r.Centre(b));
  r.Release(r.Centre(b));
  EXPECT_EQ(1, r.clicks["A"]);
  // The argument stored in the entry reached the probe although its object is inactive. The
  // destroyed probe is not read, since its pointer is no longer valid.
  EXPECT_EQ(5, ps->lastArg);
  EXPECT_EQ(0, ownerCalls);
}

}  // namespace
}  // namespace gemar::testing
