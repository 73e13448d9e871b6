// Automatic cycling on the marker: every marker find, tap while tracked and
// button press moves one step on, in flag-pulse and in direct-play mode; the
// companions hear each flag-pulse step one frame after it began.
#include "sensations/animate_automatic.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ar/marker_rig.h"
#include "tests/sensations/sensations_rig.h"
#include "tests/support/probe.h"

namespace gemar::testing {
namespace {

using S = TrackingStatus;

// A marker with its handler; under it the content (AnimateAutomatic) and the
// model below that; the cycle's button on a canvas of its own.
struct AutoRig {
  TestWorld w{ProbeRegistry()};
  GameObject* marker = nullptr;
  GameObject* content = nullptr;
  GameObject* model = nullptr;
  Animator* anim = nullptr;
  AnimateAutomatic* automatic = nullptr;
  CaptionButton btn;

  explicit AutoRig(bool ordered, const std::string& controller = "three_steps", bool tapActive = true) {
    Probe::Reset();
    btn = MakeButton(w, "PRESS");
    marker = MakeMarker(w);
    w.Add<MarkerEventHandler>(marker);
    content = w.Make("Content", marker);
    model = w.Make("Model", content);
    anim = AddAnimator(w, model, controller);
    automatic = w.Add<AnimateAutomatic>(content);
    automatic->btn = btn.button;
    automatic->ordered = ordered;
    automatic->tapActive = tapActive;
  }
  void Start() { Activate(w, marker); }
  void Found() { ReportTo(w, marker, S::Tracked); }
  void Lost() { ReportTo(w, marker, S::NoPose); }
  void TapScreen() { w.Tap(EmptyScreen()); }
  int id() const { return automatic->CurrentAnimId(); }
};

enum class Trigger { Found, Tap, Click };

// Each trigger moves exactly one step on; the caption follows one frame
// later. In flag-pulse mode the controller takes "Next" to its next state and
// the id counts to the clip count before it wraps.
struct ModeCase {
  std::string name;
  bool ordered;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
class Advance : public ::testing::TestWithParam<ModeCase> {};

TEST_P(Advance, EveryTriggerMovesOneStep) {
  AutoRig r(GetParam().ordered);
  r.Start();
  EXPECT_EQ(-1, r.id());
  struct Step {
    Trigger trigger;
    int idAtOnce;  // right after the trigger's frame
    std::string state, caption;
  };
  const bool pulse = GetParam().ordered;
  const Step steps[] = {
      {Trigger::Found, 0, "sit", "SIT"},     {Trigger::Tap, 1, "roar", "ROAR"},
      {Trigger::Click, 2, "sleep", "SLEEP"}, {Trigger::Tap, pulse ? 3 : 0, "sit", "SIT"},
      {Trigger::Tap, 1, "roar", "ROAR"},
  };
  for (const Step& s : steps) {
    switch (s.trigger) {
      case Trigger::Found: r.Found(); break;
      case Trigger::Tap: r.TapScreen(); break;
      case Trigger::Click: r.btn.Click(r.w); break;
    }
    EXPECT_EQ(s.idAtOnce, r.id()) << s.caption;
    EXPECT_EQ(s.state, r.anim->CurrentStateName(0)) << s.caption;
    if (pulse) {
      EXPECT_EQ(s.idAtOnce > 0, r.anim->GetBool("Next")) << s.caption << ": pulse raised, not for the first step";
    }
    r.w.Step();
    EXPECT_EQ(s.caption, r.btn.caption());
    EXPECT_EQ(s.idAtOnce % 3, r.id()) << s.caption;
    EXPECT_FALSE(r.anim->GetBool("Next")) << s.caption << ": the pulse lasts one frame";
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, Advance,
                         ::testing::Values(ModeCase{"FlagPulse", true}, ModeCase{"DirectPlay", false}),
                         [](const auto& info) { return info.param.name; });

// The sequence companion sees the id before the wrap: 0, 1, 2, 3, 1, 2, 3
// for three clips; it shows its object for the matching step only and the
// object to hide the other way round.
TEST(Companions, SequenceSeesTheIdBeforeTheWrap) {
  for (int activationId : {0, 1, 3}) {
    AutoRig r(true);
    GameObject* shown = r.w.Make("Shown");
    GameObject* other = r.w.Make("Other");
    auto* seq = r.w.Add<SequenceAnimateAutomatic>(shown);
    seq->activationId = activationId;
    seq->objectToHide = other;
    r.automatic->sequenceAnimateAutomatic = seq;
    r.Start();
    EXPECT_FALSE(shown->activeSelf()) << "hidden when it starts";
    const int seen[] = {0, 1, 2, 3, 1, 2, 3};
    for (int i = 0; i < 7; ++i) {
      if (i == 0) r.Found();
      else r.TapScreen();
      r.w.Step();
      EXPECT_EQ(seen[i] == activationId, shown->activeSelf()) << "activationId " << activationId << ", step " << i;
      EXPECT_EQ(seen[i] != activationId, other->activeSelf()) << "activationId " << activationId << ", step " << i;
    }
  }
}

// One frame after the advance began: first the sequence companion, then the
// screen-to-gem move (which hides the spider babies as it starts).
TEST(Companions, AreCheckedOneFrameLaterInOrder) {
  AutoRig r(true);
  GameObject* shown = r.w.Make("Shown");
  r.w.Add<Probe>(shown);
  auto* seq = r.w.Add<SequenceAnimateAutomatic>(shown);
  seq->activationId = 1;
  GameObject* gem = r.w.Make("Gem");
  GameObject* screen = r.w.Make("Screen");
  screen->transform().localPosition = {0, 0, 1};
  GameObject* babies = r.w.Make("Babies");
  r.w.Add<Probe>(babies);
  auto* move = r.w.Add<AnimateScreenToGem>(r.content);
  move->forwardID = 1;
  move->backwardID = 5;
  move->gemContentPosition = gem;
  move->screenPosition = screen;
  move->spiderBabies = babies;
  r.automatic->sequenceAnimateAutomatic = seq;
  r.automatic->animateScreenToGem = move;
  r.Start();
  r.Found();
  r.w.Step();
  Probe::Journal().clear();
  r.TapScreen();  // the advance to id 1 begins
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_TRUE(babies->activeSelf());
  EXPECT_EQ(&r.marker->transform(), r.content->transform().parent());
  r.w.Step();
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_FALSE(babies->activeSelf());
  EXPECT_EQ(&screen->transform(), r.content->transform().parent());
  auto& journal = Probe::Journal();
  auto enabled = std::find(journal.begin(), journal.end(), "Shown.OnEnable");
  auto disabled = std::find(journal.begin(), journal.end(), "Babies.OnDisable");
  ASSERT_NE(journal.end(), enabled);
  ASSERT_NE(journal.end(), disabled);
  EXPECT_LT(enabled - journal.begin(), disabled - journal.begin());
}

TEST(Companions, DirectPlayChecksNothing) {
  AutoRig r(false);
  GameObject* shown = r.w.Make("Shown");
  auto* seq = r.w.Add<SequenceAnimateAutomatic>(shown);
  seq->activationId = 0;
  r.automatic->sequenceAnimateAutomatic = seq;
  r.Start();
  r.Found();
  for (int i = 0; i < 4; ++i) {
    r.w.Step();
    EXPECT_FALSE(shown->activeSelf()) << i;
    r.TapScreen();
  }
}

// Two advances that begin in the same frame, at the last clip: each adds one
// before the first wraps. The id wraps whenever it reaches the count, so the
// caption never names a clip past the last one.
TEST(Advance, TwoAdvancesInOneFrameWrapSafely) {
  for (bool ordered : {true, false}) {
    AutoRig r(ordered);
    r.Start();
    r.Found();
    r.TapScreen();
    r.TapScreen();
    r.w.Step();
    ASSERT_EQ(2, r.id());
    ASSERT_EQ("SLEEP", r.btn.caption());
    const OpInfo* next = r.automatic->type().FindOp("NextAnimation");
    ASSERT_NE(nullptr, next);
    next->call(*r.automatic, Value{});
    next->call(*r.automatic, Value{});
    r.w.Step();
    EXPECT_GE(r.id(), 0) << "ordered " << ordered;
    EXPECT_LT(r.id(), 3) << "ordered " << ordered;
    EXPECT_EQ(ordered ? "SIT" : "ROAR", r.btn.caption()) << "ordered " << ordered;
    r.TapScreen();
    r.w.Step();
    EXPECT_EQ(ordered ? "ROAR" : "SLEEP", r.btn.caption()) << "ordered " << ordered;
  }
}

// Losing the gem freezes the model, hides the button and stops the sound;
// taps do nothing until it is found again, which advances once and replays
// the sound from the start.
TEST(Tracking, LossFreezesAndFindingAgainAdvancesOnce) {
  AutoRig r(false);
  GameObject* speaker = r.w.Make("Speaker");
  auto* sound = r.w.Add<AudioSource>(speaker);
  sound->playOnAwake = false;
  auto clip = std::make_shared<AudioClip>();
  clip->name = "buzz";
  clip->length = 10;
  sound->clip = clip;
  r.automatic->soundEffect = sound;
  r.Start();
  r.Found();
  EXPECT_EQ(1, r.w.Count("sound"));
  EXPECT_TRUE(sound->isPlaying());
  r.TapScreen();
  r.w.Step();
  ASSERT_EQ("ROAR", r.btn.caption());
  r.Lost();
  EXPECT_FALSE(r.automatic->tracking);
  EXPECT_FALSE(r.anim->enabled());
  EXPECT_FALSE(r.btn.obj->activeSelf());
  EXPECT_FALSE(sound->isPlaying());
  r.TapScreen();
  r.w.Step();
  EXPECT_EQ(1, r.id());
  EXPECT_EQ("roar", r.anim->CurrentStateName(0));
  r.Found();
  r.w.Step();
  EXPECT_TRUE(r.automatic->tracking);
  EXPECT_TRUE(r.anim->enabled());
  EXPECT_TRUE(r.btn.obj->activeSelf());
  EXPECT_EQ(2, r.w.Count("sound"));
  EXPECT_EQ(2, r.id());
  EXPECT_EQ("SLEEP", r.btn.caption());
}

TEST(Tracking, GemOutOfViewAtStartHidesTheButtonUntilFound) {
  AutoRig r(false);
  r.Start();
  r.Lost();  // the first report
  EXPECT_FALSE(r.btn.obj->activeSelf());
  EXPECT_FALSE(r.anim->enabled());
  r.TapScreen();
  r.w.Step();
  EXPECT_EQ(-1, r.id());
  EXPECT_EQ("PRESS", r.btn.caption());
  r.Found();
  EXPECT_TRUE(r.btn.obj->activeSelf());
  EXPECT_EQ(0, r.id());
}

TEST(Tracking, TapsAreIgnoredWithoutTapActiveButTheButtonWorks) {
  AutoRig r(false, "three_steps", false);
  r.Start();
  r.Found();
  r.TapScreen();
  r.w.Step();
  EXPECT_EQ(0, r.id());
  r.btn.Click(r.w);
  r.w.Step();
  EXPECT_EQ(1, r.id());
  EXPECT_EQ("ROAR", r.btn.caption());
}

// A controller without clips: advances count, and no caption comes from a
// clip that is not there.
TEST(Advance, ControllerWithoutClipsSetsNoCaption) {
  for (bool ordered : {true, false}) {
    AutoRig r(ordered, "no_clips");
    r.Start();
    r.Found();
    for (int i = 0; i < 3; ++i) {
      r.TapScreen();
      r.w.Step();
    }
    EXPECT_EQ(0, r.id()) << "ordered " << ordered;
    EXPECT_EQ(0, r.automatic->animationCount);
    EXPECT_EQ("PRESS", r.btn.caption()) << "ordered " << ordered;
  }
}

TEST(HideShow, SwitchTheContentsChildren) {
  AutoRig r(true);
  GameObject* extra = r.w.Make("Extra", r.content);
  r.Start();
  r.Found();
  r.TapScreen();  // "Next" is up for this frame
  r.automatic->Hide();
  EXPECT_FALSE(r.anim->GetBool("Next"));
  EXPECT_FALSE(r.model->activeSelf());
  EXPECT_FALSE(extra->activeSelf());
  EXPECT_TRUE(r.content->activeSelf());
  r.automatic->Show();
  EXPECT_TRUE(r.model->activeSelf());
  EXPECT_TRUE(extra->activeSelf());
}

TEST(MissingReferences, ContentWithoutHandlerOrModelIsReported) {
  TestWorld w;
  GameObject* content = w.Make("Loose");
  auto* automatic = w.Add<AnimateAutomatic>(content);
  automatic->tapActive = true;
  w.Step();
  EXPECT_EQ((std::vector<std::string>{
                "AnimateAutomatic on \"Loose\": anim is missing: no Animator on this object or below, so nothing is animated",
                "AnimateAutomatic on \"Loose\": markerEventHandler is missing: no MarkerEventHandler above this object, so "
                "the marker does not drive the cycle"}),
            w.Logs());
  automatic->TargetFound();
  w.Tap(EmptyScreen());
  w.Step();
  EXPECT_EQ(0, automatic->currentAnimId);
  EXPECT_EQ(2u, w.Logs().size());
}

}  // namespace
}  // namespace gemar::testing
