// Sliders, switches and drop-down lists driven through the event system: the
// values a press or drag gives, when listeners hear about it, what a click does
// and what a control that is not interactable does (nothing).
#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/scene_loader.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

// One canvas on the default screen (1080 × 1920, so screen pixels are canvas units).
struct WidgetRig {
  WidgetRig() : canvasObj(t.Make("Canvas")) { t.Add<Canvas>(canvasObj); }
  // The rect is x, y, width and height, with y growing upwards; without a parent the widget goes
  // straight onto the canvas.
  GameObject* Widget(const std::string& name, Vec4 rect, GameObject* parent = nullptr) {
    GameObject* o = t.Make(name, parent ? parent : canvasObj);
    t.Add<RectTransform>(o)->rect = rect;
    t.Add<Image>(o);
    return o;
  }
  // The start value is set quietly and the listener is added last, so sliderHeard holds nothing
  // but what the test causes. The listener captures the rig's address: the rig must stay where it
  // was made for as long as its sliders can report. Sliders from one rig share the one list.
  Slider* MakeSlider(float lo, float hi, bool whole = false) {
    Slider* s = t.Add<Slider>(Widget("Slider", {100, 1000, 800, 100}));
    s->minValue = lo;
    s->maxValue = hi;
    s->wholeNumbers = whole;
    s->SetValueWithoutNotify(lo);
    s->onValueChanged.AddListener([this](float v) { sliderHeard.push_back(v); });
    return s;
  }
  // Queued input takes effect in the step that follows, so each helper steps once and the test can
  // check values as soon as it returns.
  void Press(Vec2 at) {
    t.world.input().QueuePress(at);
    t.Step();
  }
  void Move(Vec2 at) {
    t.world.input().QueueMove(at);
    t.Step();
  }
  void Release(Vec2 at) {
    t.world.input().QueueRelease(at);
    t.Step();
  }
  // Press and release fall in two separate steps at the same point, which is what the controls
  // take as a click.
  void Tap(Vec2 at) {
    Press(at);
    Release(at);
  }

  // Must stay declared before canvasObj: members are initialised in this order, and the
  // constructor makes the canvas object through t.
  TestWorld t;
  GameObject* canvasObj;
  std::vector<float> sliderHeard;
};

TEST(Slider, PressAndDragSetTheValueAlongTheRectangleClampedToTheRange) {
  WidgetRig rig;
  Slider* s = rig.MakeSlider(0, 10);
  // The slider spans x 100 … 900: each 80 px is one unit.
  rig.Press({300, 1050});
  // (300 - 100) / 80 = 2.5.
  EXPECT_FLOAT_EQ(s->value, 2.5f);
  rig.Move({500, 1300});  // dragging off the slider keeps following x
  EXPECT_FLOAT_EQ(s->value, 5);
  // x 1050 would be 11.875 units, beyond the maximum of 10.
  rig.Move({1050, 1300});
  EXPECT_FLOAT_EQ(s->value, 10) << "clamped at the right edge";
  // x 20 lies left of the slider and would give -1.
  rig.Release({20, 1300});
  EXPECT_FLOAT_EQ(s->value, 0) << "the release point is the last value, clamped at the left edge";
  // One call for each of the four pointer events, already with the clamped value: 10 and 0, not
  // 11.875 and -1.
  EXPECT_EQ(rig.sliderHeard, (std::vector<float>{2.5f, 5, 10, 0}));
  // Moving after the release does nothing.
  rig.Move({700, 1050});
  EXPECT_FLOAT_EQ(s->value, 0);
}

TEST(Slider, WholeNumbersRoundAndListenersHearOnlyChanges) {
  WidgetRig rig;
  Slider* s = rig.MakeSlider(0, 4, true);  // 200 px per unit
  rig.Press({390, 1050});                  // 1.45 → 1
  rig.Move({420, 1050});                   // 1.6 → 2
  rig.Move({440, 1050});                   // 1.7 → 2: no change, no call
  rig.Move({460, 1050});                   // 1.8 → 2
  rig.Release({460, 1050});
  EXPECT_FLOAT_EQ(s->value, 2);
  EXPECT_EQ(rig.sliderHeard, (std::vector<float>{1, 2}));
}

TEST(Slider, CodeSetsClampAndSetValueWithoutNotifyIsQuiet) {
  WidgetRig rig;
  Slider* s = rig.MakeSlider(-1, 1);
  // Listeners get the clamped 1, not the 3 that was asked for.
  s->SetValue(3);
  EXPECT_FLOAT_EQ(s->value, 1);
  s->SetValue(1);  // unchanged
  s->SetValueWithoutNotify(-0.5f);
  EXPECT_FLOAT_EQ(s->value, -0.5f);
  // The place within the range: (-0.5 - -1) / (1 - -1) = 0.25.
  EXPECT_FLOAT_EQ(s->normalizedValue(), 0.25f);
  EXPECT_EQ(rig.sliderHeard, (std::vector<float>{1}));
}

TEST(Slider, FillAndHandleFollowTheValue) {
  WidgetRig rig;
  Slider* s = rig.MakeSlider(0, 1);
  GameObject* fill = rig.Widget("Fill", {0, 0, 0, 0}, &s->gameObject());
  GameObject* handle = rig.Widget("Handle", {0, 0, 40, 100}, &s->gameObject());
  // Both parts are hooked up before SetValue, and no step follows it: the rectangles are checked
  // at once, so setting the value has to place them by itself.
  s->fillRect = fill->GetComponent<RectTransform>();
  s->handleRect = handle->GetComponent<RectTransform>();
  s->SetValue(0.25f);
  // Relative to the slider, not the canvas, so x starts at 0. The fill takes a quarter of the 800
  // width and the slider's full height.
  EXPECT_EQ(fill->GetComponent<RectTransform>()->rect, Vec4(0, 0, 200, 100));
  // The handle keeps its own size and is centred on the value's point: 200 - 40 / 2 = 180.
  EXPECT_EQ(handle->GetComponent<RectTransform>()->rect, Vec4(180, 0, 40, 100));
}

TEST(Toggle, AClickFlipsItAndListenersHearTheNewState) {
  WidgetRig rig;
  Toggle* x = rig.t.Add<Toggle>(rig.Widget("Switch", {100, 600, 300, 100}));
  GameObject* mark = rig.Widget("Mark", {10, 10, 80, 80}, &x->gameObject());
  // The graphic is the image the switch shows or hides with its state; the object that carries it
  // stays.
  x->graphic = mark->GetComponent<Image>();
  std::vector<bool> heard;
  x->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  rig.Tap({200, 650});
  EXPECT_TRUE(x->isOn);
  EXPECT_TRUE(mark->GetComponent<Image>()->enabled()) << "the check mark shows while on";
  rig.Tap({200, 650});
  EXPECT_FALSE(x->isOn);
  EXPECT_FALSE(mark->GetComponent<Image>()->enabled());
  // Pressed on it and released elsewhere: no click.
  rig.Press({200, 650});
  rig.Release({800, 650});
  EXPECT_FALSE(x->isOn);
  // Two entries for three presses: the one let go at x 800, outside the switch's 100 … 400,
  // neither flips it nor calls anybody.
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(Toggle, AGroupKeepsOneOnAndItsOnToggleStaysOnWhenClicked) {
  WidgetRig rig;
  auto* group = rig.t.Add<ToggleGroup>(rig.canvasObj);
  Toggle* a = rig.t.Add<Toggle>(rig.Widget("A", {100, 600, 300, 100}));
  Toggle* b = rig.t.Add<Toggle>(rig.Widget("B", {500, 600, 300, 100}));
  a->group = group;
  b->group = group;
  // One toggle starts on, so the first tap has to do two things: turn B on and, through the group,
  // turn A off.
  a->SetIsOnWithoutNotify(true);
  rig.Tap({650, 650});
  EXPECT_TRUE(b->isOn);
  EXPECT_FALSE(a->isOn);
  // A second click would normally flip B off. The group refuses, as no other toggle would be on.
  rig.Tap({650, 650});
  EXPECT_TRUE(b->isOn) << "the group does not allow all off";
}

struct DropdownRig : WidgetRig {
  DropdownRig() {
    GameObject* o = Widget("Moons", {100, 1200, 600, 100});
    GameObject* label = t.Make("Label", o);
    caption = t.Add<Text>(label);
    d = t.Add<Dropdown>(o);
    d->options = {"Phobos", "Deimos", "Io"};
    d->captionText = caption;
    // Comes after options and captionText are set: the caption has to read "Phobos" before any
    // step has run, and this call is what fills it in.
    d->SetValueWithoutNotify(0);
    d->onValueChanged.AddListener([this](int v) { heard.push_back(v); });
    // A button-like switch under the second item, to see that the open list covers it.
    under = t.Add<Toggle>(Widget("Under", {100, 1000, 600, 100}));
  }
  // These are set in the constructor's body, after the base rig has built the world and the canvas
  // that they need.
  Dropdown* d;
  Text* caption;
  Toggle* under;
  std::vector<int> heard;
};

TEST(Dropdown, AClickOpensTheListAndAnItemChoosesClosesAndUpdatesTheCaption) {
  DropdownRig rig;
  EXPECT_EQ(rig.caption->text, "Phobos");
  // The caption covers y 1200 … 1300, so y 1250 hits it.
  rig.Tap({400, 1250});
  ASSERT_TRUE(rig.d->expanded());
  // Items hang below the caption, each as tall as it: item 1 is y 1000 … 1100.
  EXPECT_EQ(rig.d->ItemRect(1), Vec4(100, 1000, 600, 100));
  // This point lies on item 1 and on the switch below it. Only the list may take the click.
  rig.Tap({400, 1050});
  EXPECT_FALSE(rig.d->expanded());
  EXPECT_EQ(rig.d->value, 1);
  EXPECT_EQ(rig.caption->text, "Deimos");
  EXPECT_EQ(rig.d->shownText(), "Deimos");
  EXPECT_FALSE(rig.under->isOn) << "the open list lay over the switch";
  // Choosing the item already chosen closes the list without a call.
  rig.Tap({400, 1250});
  rig.Tap({400, 1050});
  // The second visit picks item 1 while the value is already 1, so the list of calls still has a
  // single entry.
  EXPECT_EQ(rig.heard, (std::vector<int>{1}));
}

TEST(Dropdown, AClickElsewhereOnlyClosesTheList) {
  DropdownRig rig;
  // Placed clear of the open list, which reaches from y 1200 down to 900 with its three items. A
  // tap here is truly outside the drop-down.
  Toggle* aside = rig.t.Add<Toggle>(rig.Widget("Aside", {800, 200, 200, 200}));
  rig.Tap({400, 1250});
  ASSERT_TRUE(rig.d->expanded());
  rig.Tap({900, 300});
  EXPECT_FALSE(rig.d->expanded());
  EXPECT_FALSE(aside->isOn) << "the click is spent closing the list";
  EXPECT_EQ(rig.d->value, 0);
  // A click on the caption of an open list closes it too.
  rig.Tap({400, 1250});
  rig.Tap({400, 1250});
  EXPECT_FALSE(rig.d->expanded());
  EXPECT_TRUE(rig.heard.empty());
  // The same tap that did nothing before now works, which shows that the open list had been
  // holding it back, not the layout.
  rig.Tap({900, 300});
  EXPECT_TRUE(aside->isOn) << "with the list closed the switch is reachable again";
}

TEST(Dropdown, AListThatWouldLeaveTheCanvasOpensAbove) {
  WidgetRig rig;
  auto* d = rig.t.Add<Dropdown>(rig.Widget("Low", {100, 50, 600, 100}));
  d->options = {"a", "b"};
  // Hung below the caption, two items would reach from y 50 down to -150. Above it they fill 150 …
  // 350, still in reading order: item 0 on top at 250, the last item touching the caption.
  // ItemRect answers without the list ever being opened.
  EXPECT_EQ(d->ItemRect(0), Vec4(100, 250, 600, 100));
  EXPECT_EQ(d->ItemRect(1), Vec4(100, 150, 600, 100));
}

TEST(Widgets, NotInteractableOrDisabledControlsIgnoreThePointer) {
  struct Case {
    const char* what;
    bool interactable, enabled;
  };
  // Each case switches off just one of the two flags, so either alone must be enough to silence a
  // control. A fresh rig per case keeps the first from influencing the second.
  for (Case c : {Case{"not interactable", false, true}, Case{"disabled", true, false}}) {
    DropdownRig rig;
    Slider* s = rig.MakeSlider(0, 1);
    for (Component* w : std::vector<Component*>{s, rig.d, rig.under}) w->SetEnabled(c.enabled);
    s->interactable = rig.d->interactable = rig.under->interactable = c.interactable;
    // Lies on the slider and the switch alike: a live slider would go to 0.5. The next two taps
    // would open the drop-down and then choose its item 1.
    rig.Tap({500, 1050});
    rig.Tap({400, 1250});
    rig.Tap({400, 1050});
    EXPECT_FLOAT_EQ(s->value, 0) << c.what;
    EXPECT_FALSE(rig.d->expanded()) << c.what;
    EXPECT_FALSE(rig.under->isOn) << c.what;
    EXPECT_TRUE(rig.sliderHeard.empty() && rig.heard.empty()) << c.what;
  }
}

// Scene entries: without `arg:` the operation gets the new value, with one it
// gets that fixed value; an operation without an argument is just called.
TEST(ValueListeners, SceneEntriesPassTheNewValueOrTheirOwnArgument) {
  TestWorld t(AppRegistry(), RepoOptions("tests/fixtures/ui"));
  ASSERT_TRUE(t.Load("Widgets"));
  t.Step();
  auto* hue = t.world.Find("Canvas/Hue")->GetComponent<Slider>();
  auto* mirror = t.world.Find("Canvas/Mirror")->GetComponent<Slider>();
  auto* sw = t.world.Find("Canvas/Switch")->GetComponent<Toggle>();
  auto* echo = t.world.Find("Canvas/Echo")->GetComponent<Toggle>();
  auto* moons = t.world.Find("Canvas/Moons")->GetComponent<Dropdown>();
  // The values are set from code, so this covers the listeners as the scene file wires them up,
  // with no pointer involved.
  hue->SetValue(0.75f);
  EXPECT_FLOAT_EQ(mirror->value, 0.75f) << "the slider's value handed on";
  sw->SetIsOn(true);
  EXPECT_TRUE(echo->isOn);
  // One change reaches two targets. The mirror slider must have a range that includes 2, or the
  // index would be clamped. Echo was turned on just above, and that is why its going off here can
  // be seen at all.
  moons->SetValue(2);
  EXPECT_FLOAT_EQ(mirror->value, 2) << "the drop-down's index as a float";
  EXPECT_EQ(t.world.Find("Canvas/Moons/Label")->GetComponent<Text>()->text, "Io");
  EXPECT_FALSE(echo->isOn) << "the entry with its own argument";
}

}  // namespace
}  // namespace gemar::testing

namespace gemar::testing {
namespace {

TEST(ValueListeners, EntriesThatCannotTakeTheValueAreLoadingErrorsAtTheirLine) {
  TestWorld t;
  std::string file = std::string(GEMAR_SOURCE_DIR) + "/tests/fixtures/ui/BadListeners.yaml";
  // Uses the loader directly, since the load is meant to fail and the test needs the list of
  // errors.
  SceneLoader loader(t.world, file, "BadListeners.yaml", t.world.options().assetsDir);
  LoadedScene scene;
  EXPECT_FALSE(loader.Load(scene));
  std::string all;
  // Joined into one text, so the checks do not depend on the order of the errors. A single load
  // must report all of them and not stop at the first.
  for (auto& e : loader.errors()) all += e + "\n";
  // The number is a line of the fixture: adding or removing lines above it there means changing it
  // here.
  EXPECT_NE(all.find("BadListeners.yaml:15"), std::string::npos) << all;
  EXPECT_NE(all.find("\"SetIsOn\" needs an argument (true or false) and the list hands on a whole number"), std::string::npos) << all;
  EXPECT_NE(all.find("\"Click\" takes no argument"), std::string::npos) << all;
  EXPECT_NE(all.find("no object at \"Canvas/Nowhere\""), std::string::npos) << all;
}

}  // namespace
}  // namespace gemar::testing
