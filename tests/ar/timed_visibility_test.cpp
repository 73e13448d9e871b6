// The timed and tap visibility behaviours: delays that survive deactivation,
// objects that hide themselves, attaching, the tap pulse, tap-cycled children
// and turning toward the camera.
#include <gtest/gtest.h>

#include "ar/look_at_camera.h"
#include "ar/object_mouse_click.h"
#include "ar/tap_enable_disable.h"
#include "ar/timed_visibility.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "tests/ar/marker_rig.h"
#include "tests/support/expect_vec.h"

namespace gemar::testing {
namespace {

// Builds `T` on an inactive object, lets `set` fill it, then activates it.
template <class T>
T* Build(TestWorld& w, const std::string& name, std::function<void(T&)> set = {}) {
  // The object goes inactive before T is added, so T's Awake waits until the fields are filled in.
  GameObject* obj = w.Make(name);
  obj->SetActive(false);
  // Added for every T because MeshOn dereferences the renderer without a null check.
  w.Add<MeshRenderer>(obj);
  T* c = w.Add<T>(obj);
  // Calling an empty std::function throws, so a test that passes no `set` skips this step.
  if (set) set(*c);
  // Activation comes last and no frame is stepped here, so a state checked straight after Build
  // was reached inside this call.
  obj->SetActive(true);
  return c;
}

bool MeshOn(const Component& c) { return c.gameObject().GetComponent<MeshRenderer>()->enabled(); }

// Each row adds up active time only. The mesh must still be off 0.05 s before hiddenUntil and on
// 0.05 s after it, however long the object was inactive in between.
TEST(DelayObjectView, TheMeshShowsAfterTheDelayEvenIfTheObjectWasHiddenMeanwhile) {
  struct Case {
    float delay;
    float hideAt, hideFor;  // hideFor 0: never hidden
    // Equal to the delay in every row, because inactive time does not count towards it.
    float hiddenUntil;      // seconds of active time
  } cases[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {1, 0.4f, 3, 1}, {2, 1.5f, 0.5f, 2}};
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "delay " << c.delay << " hidden at " << c.hideAt << " for " << c.hideFor);
    TestWorld w;
    auto* d = Build<DelayObjectView>(w, "Model", [&](DelayObjectView& v) { v.DelayTime = c.delay; });
    EXPECT_FALSE(MeshOn(*d)) << "hidden as it is created";
    w.Step();
    // With no delay there is no waiting period to sample, so this row ends after its single frame.
    if (c.delay == 0) {
      EXPECT_TRUE(MeshOn(*d)) << "delay 0: one frame hidden";
      continue;
    }
    // Active seconds already used up before the object was hidden, taken off the remaining wait
    // below.
    float shown = 0;
    if (c.hideFor > 0) {
      w.Wait(c.hideAt);
      shown = c.hideAt;
      d->gameObject().SetActive(false);
      w.Wait(c.hideFor);
      d->gameObject().SetActive(true);
    }
    // For {1, 0.4, 3, 1} this waits 1 - 0.4 - 0.05 = 0.55 s, which makes 0.95 s active: still
    // hidden. The next 0.1 s brings it to 1.05 s: shown. A delay that kept running while inactive
    // would have shown the mesh by now, and one that restarted on activation would still hide it
    // at the second check.
    w.Wait(c.hiddenUntil - shown - 0.05f);
    EXPECT_FALSE(MeshOn(*d));
    w.Wait(0.1f);
    EXPECT_TRUE(MeshOn(*d));
  }
}

// Both runs give the hider the same active time: 1.0 + 0.45 = 1.45 s leaves the card visible, and
// 0.1 s more passes the 1.5 s limit. The interrupted run puts 4 inactive seconds in the middle,
// which must not count.
TEST(HIdeObjectScript, HidesItsObjectOnceEvenAcrossADeactivation) {
  for (bool interrupted : {false, true}) {
    SCOPED_TRACE(interrupted ? "interrupted" : "straight");
    TestWorld w;
    GameObject* card = w.Make("Card");
    auto* h = Build<HIdeObjectScript>(w, "Hider", [&](HIdeObjectScript& s) {
      s.hideObject = card;
      s.seconds = 1.5f;
    });
    w.Wait(1.0f);
    if (interrupted) {
      h->gameObject().SetActive(false);
      // Far longer than the 0.5 s still left, so a wait that ran on would hide the card here.
      w.Wait(4);
      EXPECT_TRUE(card->activeSelf()) << "the wait does not run while inactive";
      h->gameObject().SetActive(true);
    }
    w.Wait(0.45f);
    EXPECT_TRUE(card->activeSelf());
    w.Wait(0.1f);
    EXPECT_FALSE(card->activeSelf());
    // The card is shown again by hand, and 3 s is twice `seconds`, so a repeating timer would have
    // hidden it again.
    card->SetActive(true);
    w.Wait(3);
    EXPECT_TRUE(card->activeSelf()) << "once per creation";
  }
}

// The first activation, the one inside Build, hides the object at once. Later activations show it
// for `delay` seconds, counted from that activation.
TEST(AutoDisabler, EachActivationShowsTheObjectForDelaySeconds) {
  TestWorld w;
  auto* a = Build<AutoDisabler>(w, "WellDone", [](AutoDisabler& d) { d.delay = 3; });
  GameObject* obj = &a->gameObject();
  EXPECT_FALSE(obj->activeSelf()) << "hidden at once";
  w.Wait(10);
  obj->SetActive(true);
  w.Wait(2.9f);
  EXPECT_TRUE(obj->activeSelf());
  w.Wait(0.2f);
  EXPECT_FALSE(obj->activeSelf()) << "3 s after the activation";
  // Shown at 0, hidden by someone at 1, shown again at 2: the count starts
  // afresh, the Disable of the first showing does not cut the second short.
  obj->SetActive(true);
  w.Wait(1);
  obj->SetActive(false);
  w.Wait(1);
  obj->SetActive(true);
  // This is 4.5 s on the clock of the note above, past the 3 s mark where the first showing's
  // count would have ended. The second count ends at 2 + 3 = 5 s, so the object is off at 5.1 s.
  w.Wait(2.5f);
  EXPECT_TRUE(obj->activeSelf());
  w.Wait(0.6f);
  EXPECT_FALSE(obj->activeSelf());
}

TEST(DefaultDisabler, StartsHidden) {
  TestWorld w;
  auto* d = Build<DefaultDisabler>(w, "Hint");
  w.Step();
  EXPECT_FALSE(d->gameObject().activeSelf());
}

// The star changes holders without a frame in between, so the attaching happens inside SetActive.
// Its world scale of 2 and its 30 degree turn must survive a holder scaled by 0.5 and one turned
// by 90 degrees.
TEST(AutoAttach, PullsItsTargetToItsOriginOnEveryActivationKeepingWorldRotationAndScale) {
  TestWorld w;
  GameObject* star = w.Make("Star");
  star->transform().localPosition = {5, 1, 0};
  star->transform().localRotation = math::Euler({0, 30, 0});
  star->transform().localScale = {2, 2, 2};
  GameObject* a = w.Make("A");
  a->transform().localPosition = {1, 0, 0};
  a->transform().localScale = {0.5f, 0.5f, 0.5f};
  a->SetActive(false);
  w.Add<AutoAttach>(a)->targetObject = star;
  GameObject* b = w.Make("B");
  b->transform().localPosition = {-1, 0, 0};
  b->transform().localRotation = math::Euler({0, 90, 0});
  b->SetActive(false);
  w.Add<AutoAttach>(b)->targetObject = star;
  // A comes round a second time to show that every activation attaches, not just the first.
  for (GameObject* holder : {a, b, a}) {
    SCOPED_TRACE(holder->name);
    holder->SetActive(true);
    EXPECT_EQ(&holder->transform(), star->transform().parent());
    ExpectVec(holder->transform().position(), star->transform().position());
    ExpectVec({2, 2, 2}, star->transform().lossyScale());
    ExpectVec({0, 30, 0}, star->transform().eulerAngles());
    // The star is now under an inactive parent, and the next holder has to pull it out from there.
    holder->SetActive(false);
  }
}

// Attaching Top under its own child would close a loop in the hierarchy, so the target keeps its
// place and a message is logged.
TEST(AutoAttach, ATargetAboveItsOwnObjectStaysWhereItIs) {
  TestWorld w;
  GameObject* top = w.Make("Top");
  GameObject* below = w.Make("Below", top);
  below->SetActive(false);
  w.Add<AutoAttach>(below)->targetObject = top;
  below->SetActive(true);
  EXPECT_EQ(nullptr, top->transform().parent());
  EXPECT_THAT(w.Logs(), ::testing::Contains(::testing::HasSubstr("not attached")));
}

TEST(ObjectMouseClick, OneTapPulsesAndRevealsATapDuringThePulseSpeedsItUp) {
  struct Case {
    std::vector<float> tapsAt;  // seconds after the first tap
    bool revealed;              // an even number of flips hides again
  } cases[] = {{{0}, true}, {{0, 0.2f}, false}, {{0, 0.7f}, false}, {{0, 0.2f, 0.3f}, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.tapsAt.size() << " taps, the last at " << c.tapsAt.back());
    TestWorld w;
    GameObject* moon = w.Make("Moon");
    auto* click = Build<ObjectMouseClick>(w, "Orb", [&](ObjectMouseClick& m) { m.showObject = moon; });
    w.Add<SphereCollider>(&click->gameObject());
    w.Step();
    EXPECT_FALSE(moon->activeSelf());
    float peak = 1;
    double start = w.world.time().time;
    size_t next = 0;
    // Three seconds leave time for the pulse to finish after the last tap, at 0.7 s at the latest.
    // At most one tap is sent per frame, and the 1e-6 absorbs rounding between the float tap times
    // and the double clock.
    while (w.world.time().time - start < 3) {
      if (next < c.tapsAt.size() && w.world.time().time - start >= c.tapsAt[next] - 1e-6) {
        // The handler is called directly through Component, so no screen position or hit test
        // takes part.
        static_cast<Component*>(click)->OnMouseUpAsButton();
        ++next;
      }
      w.Step();
      peak = std::max(peak, click->transform().localScale.x);
    }
    EXPECT_NEAR(3, peak, 0.15f) << "about 2 bigger on every axis at the top";
    ExpectVec({1, 1, 1}, click->transform().localScale, 0.1f);
    EXPECT_NEAR(0, FieldOf(*click, "time").as<float>(), 0.05f) << "never locked half grown";
    EXPECT_EQ(c.revealed, moon->activeSelf());
  }
}

// Three frames run, so a message logged every frame would be counted three times.
TEST(ObjectMouseClick, WithoutAColliderItSaysSoOnce) {
  TestWorld w;
  Build<ObjectMouseClick>(w, "Orb");
  w.Step(3);
  EXPECT_EQ(1, std::ranges::count_if(w.Logs(), [](auto& l) { return l.find("no collider") != std::string::npos; }));
}

TEST(TapEnableDisable, TapsShowTheChildrenInTurnButNotTapsOnControls) {
  TestWorld w;
  GameObject* canvasObj = w.Make("Canvas");
  w.Add<Canvas>(canvasObj);
  GameObject* buttonObj = w.Make("Button", canvasObj);
  w.Add<RectTransform>(buttonObj)->rect = {0, 0, 200, 200};
  w.Add<Image>(buttonObj);
  w.Add<Button>(buttonObj);
  GameObject* cards = w.Make("Cards");
  std::vector<GameObject*> card;
  for (const char* n : {"A", "B", "C"}) card.push_back(w.Make(n, cards));
  w.Add<TapEnableDisable>(cards);
  w.Step();
  // Writes one character per child, its name if active and a dash if not: "-B-" means only B is
  // shown.
  auto shown = [&] {
    std::string s;
    for (auto* c : card) s += c->activeSelf() ? c->name : "-";
    return s;
  };
  EXPECT_EQ("ABC", shown()) << "the scene's own state until the first tap";
  Vec2 screen{540, 960};
  Vec2 onButton = *w.world.ui().ScreenCenterOf(*buttonObj);
  // The fourth value returns to A because the turn wraps after the last child. The button tap in
  // each round must leave the turn alone too: if it advanced it, the next round would skip a
  // child.
  for (const char* expected : {"A--", "-B-", "--C", "A--"}) {
    w.Tap(screen);
    EXPECT_EQ(expected, shown());
    w.Tap(onButton);
    EXPECT_EQ(expected, shown()) << "a tap on a button does not count";
  }
}

TEST(TapEnableDisable, WithoutChildrenTapsDoNothing) {
  TestWorld w;
  auto* t = w.Add<TapEnableDisable>(w.Make("Empty"));
  w.Step();
  w.Tap({540, 960});
  // The counter is still -1 after the tap. An index taken modulo a child count of 0 would be a
  // division by zero.
  EXPECT_EQ(-1, FieldOf(*t, "counter").as<int>());
}

// The camera moves from straight behind the object to its side, a quarter turn. Following it gives
// a dot product of 1, following with a 180 degree offset gives -1, and keeping the first direction
// gives 0. An offset that piled up each frame would reach 360 degrees on the second one and give 1
// instead of -1.
TEST(LookAtCamera, FacesTheCameraWithTheOffsetAddedOnceOrEveryFrame) {
  struct Case {
    Vec3 offset;
    bool onlyAtStart;
    float forwardDotToCamera;  // after the camera moves
  } cases[] = {{{0, 0, 0}, false, 1}, {{0, 180, 0}, false, -1}, {{0, 0, 0}, true, 0}};
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.offset.y << (c.onlyAtStart ? " only at start" : ""));
    TestWorld w;
    GameObject* camObj = w.Make("Camera");
    camObj->tag = "MainCamera";
    w.Add<Camera>(camObj);
    camObj->transform().localPosition = {0, 0, -5};
    auto* look = Build<LookAtCamera>(w, "Hand", [&](LookAtCamera& l) {
      l.offsetAngle = c.offset;
      l.lookOnlyAtStart = c.onlyAtStart;
    });
    w.Step();
    Vec3 toCamera = glm::normalize(camObj->transform().position() - look->transform().position());
    EXPECT_NEAR(c.offset.y == 0 ? 1 : -1, glm::dot(look->transform().forward(), toCamera), 1e-4);
    camObj->transform().localPosition = {5, 0, 0};
    w.Step();
    toCamera = glm::normalize(camObj->transform().position() - look->transform().position());
    EXPECT_NEAR(c.forwardDotToCamera, glm::dot(look->transform().forward(), toCamera), 1e-4);
  }
}

}  // namespace
}  // namespace gemar::testing
