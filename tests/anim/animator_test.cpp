// The Animator: transitions on each kind of condition, exit times and triggers,
// playing states by name across layers, unknown names, the frozen disabled state,
// clip events, state behaviour calls, trace lines and the fields dumps read.
#include <gtest/gtest.h>

#include <functional>

#include "platform/reflect/bind.h"
#include "tests/anim/anim_fixture.h"

namespace gemar::testing {
namespace {

// Both layers' states: "idle/rest".
std::string States(const Animator& a) { return a.CurrentStateName(0) + "/" + a.CurrentStateName(1); }

// Counts whole-string matches, not substrings; the cast turns std::count's signed difference type
// into the int the expectations compare with.
int CountOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// AnimWorld's constructor assigns the fixture controller, and one frame with no parameter set
// leaves both layers where they began. The trace must hold exactly one state line for each layer,
// layer 0 first.
TEST(Animator, StartsEveryLayerInItsDefaultState) {
  AnimWorld w;
  w.Step();
  EXPECT_EQ("idle/rest", States(*w.anim));
  EXPECT_EQ(2, w.anim->layerCount());
  EXPECT_EQ((std::vector<std::string>{"idle", "rest"}), w.States());
}

// Each case drives its own AnimWorld through act, then compares the state names of both layers. A
// frame is a quarter second, so frame counts double as times: after Jump is set, jump is entered
// in frame 1, gives way to land in frame 3, and land gives way to idle in frame 7.
TEST(Animator, Transitions) {
  using Act = std::function<void(AnimWorld&)>;
  struct Case {
    const char* name;
    Act act;
    std::string states;
  } cases[] = {
      {"bool if", [](AnimWorld& w) { w.anim->SetBool("Go", true); w.Step(); }, "walk/rest"},
      {"bool ifNot",
       [](AnimWorld& w) {
         // The first frame has to run before Go is cleared, or walk would not be entered and the
         // way back would go untested.
         w.anim->SetBool("Go", true);
         w.Step();
         w.anim->SetBool("Go", false);
         w.Step();
       },
       "idle/rest"},
      {"float greater",
       [](AnimWorld& w) {
         // The first frame reaches walk, and Speed's default of 0.25 keeps it there; raising it to
         // 0.75 opens the way to run.
         w.anim->SetBool("Go", true);
         w.Step();
         w.anim->SetFloat("Speed", 0.75f);
         w.Step();
       },
       "run/rest"},
      {"float less",
       [](AnimWorld& w) {
         // Reaching run takes two frames, idle to walk and then walk to run; the third frame sees
         // 0.25 and goes back to walk.
         w.anim->SetBool("Go", true);
         w.anim->SetFloat("Speed", 0.75f);
         w.Step(2);
         w.anim->SetFloat("Speed", 0.25f);
         w.Step();
       },
       "walk/rest"},
      {"one transition per layer and frame",
       [](AnimWorld& w) {
         // Both conditions hold before the frame, yet it stops at walk; a second frame would go on
         // to run, as in the case above.
         w.anim->SetBool("Go", true);
         w.anim->SetFloat("Speed", 0.75f);
         w.Step();
       },
       "walk/rest"},
      {"trigger", [](AnimWorld& w) { w.anim->SetTrigger("Jump"); w.Step(); }, "jump/rest"},
      {"reset trigger",
       [](AnimWorld& w) {
         // No frame runs between the two calls, so no transition gets to see the trigger.
         w.anim->SetTrigger("Jump");
         w.anim->ResetTrigger("Jump");
         w.Step();
       },
       "idle/rest"},
      {"exit time not yet reached", [](AnimWorld& w) { w.anim->SetTrigger("Jump"); w.Step(2); }, "jump/rest"},
      {"exit time reached", [](AnimWorld& w) { w.anim->SetTrigger("Jump"); w.Step(3); }, "land/rest"},
      {"exit times chain back to rest", [](AnimWorld& w) { w.anim->SetTrigger("Jump"); w.Step(7); }, "idle/rest"},
      {"trigger consumed by its transition",
       [](AnimWorld& w) {
         // Seven frames bring the layer back to idle. Were the trigger still set, frame 8 would
         // enter jump again and frame 10 land, so the eleventh frame would not end in idle.
         w.anim->SetTrigger("Jump");
         w.Step(7);
         w.Step(4);
       },
       "idle/rest"},
      {"int equals from any state",
       [](AnimWorld& w) {
         // The layer is already in walk when Mode becomes 2, so the move to still starts from a
         // state other than the default one.
         w.anim->SetBool("Go", true);
         w.Step();
         w.anim->SetInteger("Mode", 2);
         w.Step();
       },
       "still/rest"},
      {"int equals on the second layer", [](AnimWorld& w) { w.anim->SetInteger("Mode", 1); w.Step(); }, "idle/wave"},
      {"int notEqual back",
       [](AnimWorld& w) {
         // Mode 1 brings layer 1 into wave in the first frame and 0 sends it back to rest in the
         // second; layer 0 stays idle throughout.
         w.anim->SetInteger("Mode", 1);
         w.Step();
         w.anim->SetInteger("Mode", 0);
         w.Step();
       },
       "idle/rest"},
      {"nothing holds", [](AnimWorld& w) { w.Step(5); }, "idle/rest"},
      // Quiet frames skip the look at the transitions; each kind of change ends that.
      {"a parameter set after quiet frames",
       [](AnimWorld& w) {
         // Go changes after a stretch in which nothing moved, and a single frame must be enough to
         // notice it.
         w.Step(5);
         w.anim->SetBool("Go", true);
         w.Step();
       },
       "walk/rest"},
      {"a state played after quiet frames reaches its exit time",
       [](AnimWorld& w) {
         // Play enters jump at once, so its exit time is reached after two frames, one fewer than
         // when a trigger spends a frame on the transition.
         w.Step(5);
         w.anim->Play("jump");
         w.Step(2);
       },
       "land/rest"},
      // "land" and "walk" have no clip events and "rest" no behaviours: the animator
      // settles there, and its steps only move time until something changes.
      {"a settled state short of its exit time", [](AnimWorld& w) { w.anim->Play("land"); w.Step(3); }, "land/rest"},
      {"a settled state reaches its exit time", [](AnimWorld& w) { w.anim->Play("land"); w.Step(4); }, "idle/rest"},
      {"a settled state sped up reaches its exit time sooner",
       [](AnimWorld& w) {
         // Two frames at speed 1 give 0.5 s and one frame at speed 2 gives another 0.5 s: together
         // the full second that takes four frames at speed 1.
         w.anim->Play("land");
         w.Step(2);
         w.anim->speed = 2;
         w.Step();
       },
       "idle/rest"},
      {"a parameter set while settled",
       [](AnimWorld& w) {
         // The first of the four frames moves to walk and the other three let it settle there; the
         // new Speed must then count in the very next frame.
         w.anim->SetBool("Go", true);
         w.Step(4);
         w.anim->SetFloat("Speed", 0.75f);
         w.Step();
       },
       "run/rest"},
      {"a controller swapped while settled starts",
       [](AnimWorld& w) {
         // The new controller shares no state name with the fixture, and each of its layers starts
         // in the first state it lists, so the result "a/b" shows that nothing of walk or rest
         // carries over.
         w.anim->SetBool("Go", true);
         w.Step(4);
         std::string error;
         w.anim->controller = AnimatorController::Parse("layers: [{states: [{name: a}]}, {states: [{name: b}]}]",
                                                        "controllers/other.yaml", error);
         w.Step();
       },
       "a/b"},
  };
  // A fresh world for each case keeps parameters, triggers and times from leaking into the next
  // one.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    AnimWorld w;
    c.act(w);
    EXPECT_EQ(c.states, States(*w.anim));
  }
}

// Mode stays 2, so the condition on the any-state transition holds in each of the four frames.
// Frame 1 enters still at time 0 and the other three add 0.25 each, giving 0.75; entering it again
// would reset the time and add more "still" lines to the trace.
TEST(Animator, TransitionFromAnyStateDoesNotReenterItsTarget) {
  AnimWorld w;
  w.anim->SetInteger("Mode", 2);
  w.Step(4);
  EXPECT_EQ("still", w.anim->CurrentStateName(0));
  EXPECT_EQ(1, CountOf(w.States(), "still"));
  EXPECT_FLOAT_EQ(0.75f, w.anim->CurrentNormalizedTime(0)) << "the state keeps running, it is not restarted";
}

// Setting a trigger is traced at once as true; the transition that uses it during the frame clears
// it, which is traced as false.
TEST(Animator, TriggerConsumptionIsTraced) {
  AnimWorld w;
  w.anim->SetTrigger("Jump");
  w.Step();
  EXPECT_EQ((std::vector<std::string>{"Jump=true", "Jump=false"}), w.Params());
}

// Normalised time counts rounds of the clip, not seconds: it grows by frame time times animator
// speed times state speed, divided by the clip's length.
TEST(Animator, NormalisedTimeFollowsSpeedsAndClipLength) {
  AnimWorld w;
  w.Step(1);
  EXPECT_FLOAT_EQ(0.25f, w.anim->CurrentNormalizedTime(0));  // idle: 1 s clip
  w.anim->SetFloat("Speed", 0.75f);                          // stays in run
  w.anim->Play("run");                                       // the walk clip (2 s) at state speed 2
  // With the animator at 0.5, two frames add 2 * 0.25 s * 0.5 * 2 = 0.5 s of clip time, which is
  // 0.25 of the 2 s clip. Play has reset the time to 0, so the idle frame above does not count.
  w.anim->speed = 0.5f;
  w.Step(2);
  EXPECT_FLOAT_EQ(0.25f, w.anim->CurrentNormalizedTime(0));
  w.anim->Play("still");  // no clip: one second per round
  w.anim->speed = 1;
  // Six quarter seconds at speed 1 make one and a half rounds.
  w.Step(6);
  EXPECT_FLOAT_EQ(1.5f, w.anim->CurrentNormalizedTime(0)) << "normalised time keeps growing past 1";
}

// One frame runs before Play, so both layers stand at 0.25, and none runs after it: the expected
// states and times are what Play changes immediately. A layer it does not touch keeps its 0.25.
TEST(Animator, PlayByName) {
  struct Case {
    const char* name;
    std::string state;
    // With -1, Play finds the layer that has a state of this name; any other value here names the
    // layer to look on, and a state that is missing there is not looked for elsewhere.
    int layer;
    // A negative time starts the state at 0, while 0.5 starts it halfway through its round.
    float time;
    std::string states;
    float time0, time1;
    std::string log;  // "" = none
  } cases[] = {
      {"second layer found by name", "wave", -1, -1, "idle/wave", 0.25f, 0, ""},
      {"with normalised time", "walk", -1, 0.5f, "walk/rest", 0.5f, 0.25f, ""},
      {"on the named layer", "walk", 0, -1, "walk/rest", 0, 0.25f, ""},
      {"restarting the current state", "idle", -1, -1, "idle/rest", 0, 0.25f, ""},
      {"not on the named layer", "walk", 1, -1, "idle/rest", 0.25f, 0.25f,
       "Animator on \"Bee\": no state \"walk\" on layer 1"},
      {"no such layer", "rest", 5, -1, "idle/rest", 0.25f, 0.25f, "Animator on \"Bee\": no state \"rest\" on layer 5"},
      {"no such state", "fly", -1, 0.5f, "idle/rest", 0.25f, 0.25f, "Animator on \"Bee\": no state \"fly\""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    AnimWorld w;
    w.Step();
    // Taken after the first frame, so the two entries for the default states are already included
    // and only lines added by Play make a difference.
    size_t traced = w.States().size();
    w.anim->Play(c.state, c.layer, c.time);
    w.anim->Play(c.state, c.layer, c.time);  // a second call logs nothing new
    EXPECT_EQ(c.states, States(*w.anim));
    EXPECT_FLOAT_EQ(c.time0, w.anim->CurrentNormalizedTime(0));
    EXPECT_FLOAT_EQ(c.time1, w.anim->CurrentNormalizedTime(1));
    if (c.log.empty()) {
      EXPECT_TRUE(w.t.Logs().empty());
      // The second call restarts a state that is already current and still counts as a play, hence
      // two lines for two calls.
      EXPECT_EQ(traced + 2, w.States().size()) << "each play is traced";
    } else {
      EXPECT_EQ(std::vector<std::string>{c.log}, w.t.Logs());
      // A failed Play leaves the trace as it was; the fault shows up in the log alone.
      EXPECT_EQ(traced, w.States().size());
    }
  }
}

// Three uses of "Nope", two writes and a read, give one log line. A write of the wrong type is
// dropped, not converted: SetInteger("Speed", 3) leaves the float at its default.
TEST(Animator, UnknownOrMistypedParametersAreLoggedOnceAndIgnored) {
  AnimWorld w;
  w.anim->SetBool("Nope", true);
  w.anim->SetBool("Nope", false);
  EXPECT_FALSE(w.anim->GetBool("Nope"));
  w.anim->SetFloat("Go", 1);  // Go is a bool
  w.anim->SetTrigger("Go");
  w.anim->SetInteger("Speed", 3);
  // The frame gives a wrongly accepted SetTrigger("Go") or SetFloat("Go", 1) the chance to move
  // idle to walk, which the state check below would show.
  w.Step();
  EXPECT_EQ((std::vector<std::string>{"Animator on \"Bee\": no parameter \"Nope\"",
                                      "Animator on \"Bee\": parameter \"Go\" is a bool, not a float",
                                      "Animator on \"Bee\": parameter \"Go\" is a bool, not a trigger",
                                      "Animator on \"Bee\": parameter \"Speed\" is a float, not an int"}),
            w.t.Logs());
  EXPECT_EQ("idle/rest", States(*w.anim));
  EXPECT_FLOAT_EQ(0.25f, w.anim->GetFloat("Speed")) << "the default from the file";
  EXPECT_TRUE(w.Params().empty());
}

// The idle and rest lines come first although no frame has run before the first SetBool: by then
// the layers are already in their default states. The frame adds only walk, since a layer takes
// one transition per frame even though Speed 1.5 would allow run next.
TEST(Animator, ParameterReadsAndTraceLines) {
  AnimWorld w;
  w.anim->SetBool("Go", true);
  w.anim->SetBool("Go", true);  // the same value is traced again
  w.anim->SetFloat("Speed", 1.5f);
  w.anim->SetInteger("Mode", 7);
  EXPECT_TRUE(w.anim->GetBool("Go"));
  EXPECT_FLOAT_EQ(1.5f, w.anim->GetFloat("Speed"));
  EXPECT_EQ(7, w.anim->GetInteger("Mode"));
  w.Step();
  // Each line is cut to begin at "anim", so whatever FormatText writes ahead of it stays out of
  // the comparison.
  std::vector<std::string> lines;
  for (auto& e : w.t.world.trace().events())
    if (e.kind == "anim") lines.push_back(FormatText(e).substr(FormatText(e).find("anim")));
  EXPECT_EQ((std::vector<std::string>{
                "anim object=\"Bee\" layer=0 state=\"idle\"",
                "anim object=\"Bee\" layer=1 state=\"rest\"",
                "anim object=\"Bee\" parameter=\"Go\" value=\"true\"",
                "anim object=\"Bee\" parameter=\"Go\" value=\"true\"",
                "anim object=\"Bee\" parameter=\"Speed\" value=\"1.5\"",
                "anim object=\"Bee\" parameter=\"Mode\" value=\"7\"",
                "anim object=\"Bee\" layer=0 state=\"walk\"",
            }),
            lines);
}

// Parameters can still be written while the animator is disabled, but nothing reacts to them until
// it is enabled again. The baselines taken right after disabling separate what happened before
// from what must not happen during the eight frozen frames.
TEST(Animator, DisabledAnimatorStaysFrozen) {
  AnimWorld w;
  w.Step();  // idle at 0.25, Ping at 0 fired
  w.anim->SetInteger("Mode", 1);
  w.Step();  // wave entered on layer 1
  w.anim->SetEnabled(false);
  size_t journal = JournalState::Journal().size();
  size_t probeSteps = Probe::StepsOf("Bee").size();
  // Both values would cause a transition in a running animator: idle to walk on layer 0 and wave
  // to rest on layer 1.
  w.anim->SetBool("Go", true);
  w.anim->SetInteger("Mode", 0);
  w.Step(8);
  EXPECT_EQ("idle/wave", States(*w.anim)) << "no transitions";
  // The two frames before disabling give 0.5; the eight frozen ones would have added another 2.
  EXPECT_FLOAT_EQ(0.5f, w.anim->CurrentNormalizedTime(0)) << "no time";
  EXPECT_EQ(journal, JournalState::Journal().size()) << "no state behaviour calls";
  auto steps = Probe::StepsOf("Bee");
  // The count starts after the entries recorded before disabling, because idle's Ping at time 0 is
  // among them.
  EXPECT_EQ(0, std::count(steps.begin() + probeSteps, steps.end(), "Ping")) << "no events";
  EXPECT_EQ("wave", w.anim->GetCurrentAnimatorClipInfo(1).at(0)->name) << "the frozen state's clip";
  w.anim->SetEnabled(true);
  w.Step();
  // The values stored during the freeze take effect together in the first enabled frame, one
  // transition on each layer.
  EXPECT_EQ("walk/rest", States(*w.anim));
}

// Counts calls that reach the Probe. Over two seconds of idle, Ping falls at 0, 1 and 2 s and
// Count at 0.5 and 1.5 s, giving 3 and 2, whether the time passes in eight frames or in a single
// one. In the pose case that starts at 0.6, the event at 0.5 is already behind and the clip has no
// second round.
TEST(Animator, ClipEventsFireOncePerCrossingAndPerLoop) {
  struct Case {
    const char* name;
    std::function<void(AnimWorld&)> act;
    int pings, counts, says;
  } cases[] = {
      // idle (1 s, looping): Ping at 0, Count at 0.5; eight quarter-second frames cover two rounds and the start of a third
      {"looping clip", [](AnimWorld& w) { w.Step(8); }, 3, 2, 0},
      {"one long frame crossing several rounds", [](AnimWorld& w) { w.t.Step(1, 2.25f); }, 3, 2, 0},
      // pose (1 s, not looping): Ping at 0.5, once however long the state lasts
      {"clip without loop", [](AnimWorld& w) { w.anim->Play("pose"); w.Step(12); }, 1, 0, 0},
      {"play past the event time", [](AnimWorld& w) { w.anim->Play("pose", -1, 0.6f); w.Step(8); }, 0, 0, 0},
      {"event at the start of a replayed state",
       [](AnimWorld& w) {
         // The two frames fire Ping at 0 and Count at 0.5; going back to 0 makes the next frame
         // fire Ping once more, hence 2 and 1.
         w.Step(2);
         w.anim->Play("idle", -1, 0);
         w.Step(1);
       },
       2, 1, 0},
      {"event with a text argument", [](AnimWorld& w) { w.anim->SetTrigger("Jump"); w.Step(3); }, 1, 0, 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    AnimWorld w;
    c.act(w);
    auto steps = Probe::StepsOf("Bee");
    EXPECT_EQ(c.pings, std::count(steps.begin(), steps.end(), "Ping"));
    EXPECT_EQ(c.counts, std::count(steps.begin(), steps.end(), "Count"));
    EXPECT_EQ(c.says, std::count(steps.begin(), steps.end(), "Say"));
  }
}

// An animator sped up beyond any range crosses countless rounds a frame: the
// work stays bounded, nothing overflows, and the event at time 0 still fires.
TEST(Animator, HugeSpeedBoundsTheRoundsOfAFrame) {
  AnimWorld w;
  // A quarter-second frame at this speed advances about 2.5e29 rounds, far more than an integer
  // can count or a loop could walk through.
  w.anim->speed = 1e30f;
  w.Step(3);
  auto steps = Probe::StepsOf("Bee");
  auto pings = std::count(steps.begin(), steps.end(), "Ping");
  EXPECT_GE(pings, 1);
  // Allows up to 1001 pings for each of the three frames. The exact number is left open; the test
  // asks only for a bound and at least one call.
  EXPECT_LE(pings, 3 * 1001);
}

// Checks the values the events carry: a number for Count and a text for Say, each read back from
// the Probe's last received argument.
TEST(Animator, EventArgumentsReachTheOperation) {
  AnimWorld w;
  w.Step(2);  // idle crosses 0.5: Count(3)
  EXPECT_EQ(3, w.probe->lastArg);
  w.anim->SetTrigger("Jump");
  // The first frame takes the transition into jump at time 0; the second brings it to the event at
  // 0.25 s.
  w.Step(2);  // jump crosses 0.25 s: Say("up")
  EXPECT_EQ("up", w.probe->lastText);
}

// Ping fires at time 0 in the first frame, so the object is destroyed while its own animator is
// still in the middle of a step. The other two frames must run without it. The check goes by name
// because the pointers kept in w must not be used after this.
TEST(Animator, EventThatDestroysTheObjectEndsTheStep) {
  AnimWorld w;
  Probe::Hooks()["Bee.Ping"] = [](Probe& p) { p.world().DestroyImmediate(&p.gameObject()); };
  w.Step(3);
  EXPECT_EQ(nullptr, w.t.world.Find("Bee"));
}

// Go is set beforehand so that the same step still has a transition to take; the layer staying in
// idle shows that the step stopped after the event.
TEST(Animator, EventThatDisablesTheAnimatorStopsItsStep) {
  AnimWorld w;
  Probe::Hooks()["Bee.Ping"] = [](Probe& p) { p.gameObject().GetComponent<Animator>()->SetEnabled(false); };
  w.anim->SetBool("Go", true);
  w.Step();  // idle's event at 0 comes before the transition to walk
  EXPECT_EQ("idle", w.anim->CurrentStateName(0));
}

// The hook replaces the controller from within the step that is running on it, once with none and
// once with a different one. The later frames must run on the replacement.
TEST(Animator, EventThatSwapsTheControllerTakesEffectAfterTheStep) {
  std::string error;
  ControllerRef other = AnimatorController::Parse("layers: [{states: [{name: perch}]}]", "controllers/o.yaml", error);
  ASSERT_NE(nullptr, other) << error;
  for (ControllerRef next : {ControllerRef{}, other}) {
    SCOPED_TRACE(next ? "another controller" : "no controller");
    AnimWorld w;
    // Captured by value, so the hook holds its own reference to the controller it assigns.
    Probe::Hooks()["Bee.Ping"] = [next](Probe& p) { p.gameObject().GetComponent<Animator>()->controller = next; };
    w.anim->SetBool("Go", true);
    w.Step(3);
    // With no controller the state name is empty and the layer count is 0; otherwise the new
    // controller's single layer is in its only state.
    EXPECT_EQ(next ? "perch" : "", w.anim->CurrentStateName(0));
    EXPECT_EQ(next ? 1 : 0, w.anim->layerCount());
  }
}

// Journal() is shared by both animators, while the number after # counts the calls of one
// instance. Wasp starting at #1 after Bee has reached #4 shows that the instances are separate. A
// state reached by a transition gets Enter alone in that frame, with its first Update in the next
// one.
TEST(Animator, StateBehavioursHearEnterUpdateExitInOrder) {
  AnimWorld w;
  GameObject* other = w.t.Make("Wasp");
  Animator* second = w.t.Add<Animator>(other);
  second->controller = CreatureController();
  w.anim->SetInteger("Mode", 1);
  w.Step();  // Bee enters wave
  w.Step();
  second->SetInteger("Mode", 1);
  // Leaving wave takes effect in the third frame, where the state is still updated (#3) before the
  // transition calls its exit (#4).
  w.anim->SetInteger("Mode", 0);
  w.Step();  // Bee: update then exit; Wasp enters
  EXPECT_EQ((std::vector<std::string>{"Bee.w.Enter 1 #1", "Bee.w.Update 1 #2", "Bee.w.Update 1 #3",
                                      "Bee.w.Exit 1 #4", "Wasp.w.Enter 1 #1"}),
            JournalState::Journal())
      << "each animator has its own instance";
}

// Play itself makes no Enter call: the following step makes it, together with the first Update.
// Exit is different, as the second Play calls it directly and no further frame runs before the
// check.
TEST(Animator, PlayLeavingAStateCallsExitAndTheNewStateIsEnteredInTheAnimationPhase) {
  AnimWorld w;
  w.anim->Play("wave");
  EXPECT_TRUE(JournalState::Journal().empty());
  w.Step();
  w.anim->Play("rest");
  EXPECT_EQ((std::vector<std::string>{"Bee.w.Enter 1 #1", "Bee.w.Update 1 #2", "Bee.w.Exit 1 #3"}),
            JournalState::Journal());
}

TEST(Animator, StateBehaviourReferencesResolveInTheAnimatorsScene) {
  // Must come before Parse, which meets the type name in the text; AnimWorld registers it too, but
  // is created only later in this test.
  RegisterStateBehaviour<JournalState>("JournalState");
  std::string error;
  auto c = AnimatorController::Parse(R"(
layers:
  - states:
      - name: hover
        behaviours:
          - {type: JournalState, tag: h, target: {ref: "Flower"}}
          - {type: JournalState, tag: x, target: {ref: "Nowhere"}}
)",
                                     "controllers/hover.yaml", error);
  ASSERT_NE(nullptr, c) << error;
  AnimWorld w;
  // The object must exist before the first frame, in which the behaviours are entered with their
  // references resolved.
  w.t.Make("Flower");
  w.anim->controller = c;
  w.Step(2);
  // Two behaviours on one state are called in the order they are listed, h before x, within each
  // phase. The unresolved target of x stays empty, so its entries lack the "@" part, but it still
  // gets its calls.
  EXPECT_EQ((std::vector<std::string>{"Bee.h.Enter 0 #1 @Flower", "Bee.x.Enter 0 #1", "Bee.h.Update 0 #2 @Flower",
                                      "Bee.x.Update 0 #2", "Bee.h.Update 0 #3 @Flower", "Bee.x.Update 0 #3"}),
            JournalState::Journal());
  EXPECT_EQ(std::vector<std::string>{"Animator on \"Bee\": controllers/hover.yaml:7: no object at \"Nowhere\""},
            w.t.Logs());
}

// The list holds the controller's clips whether or not they are playing. It has no "run", because
// the state run plays the walk clip, so clip names and state names must be kept apart.
TEST(Animator, ClipListAndCurrentClip) {
  AnimWorld w;
  std::vector<std::string> names;
  for (auto& c : w.anim->animationClips()) names.push_back(c.name);
  EXPECT_EQ((std::vector<std::string>{"idle", "walk", "jump", "land", "pose", "wave"}), names);
  w.anim->Play("run");
  ASSERT_EQ(1u, w.anim->GetCurrentAnimatorClipInfo(0).size());
  EXPECT_EQ("walk", w.anim->GetCurrentAnimatorClipInfo(0)[0]->name);
  EXPECT_TRUE(w.anim->GetCurrentAnimatorClipInfo(1).empty()) << "rest has no clip";
  // An index past the last layer gives an empty list or an empty name, not a failure.
  EXPECT_TRUE(w.anim->GetCurrentAnimatorClipInfo(2).empty()) << "no such layer";
  EXPECT_EQ("", w.anim->CurrentStateName(2));
}

// Uses a bare TestWorld because AnimWorld would assign the fixture controller. Reads give false or
// zero, and names that cannot be found are not logged or traced when there is no controller to
// look in.
TEST(Animator, WithoutControllerEveryCallIsHarmless) {
  TestWorld t{ProbeRegistry(), AnimOptions()};
  Animator* a = t.Add<Animator>(t.Make("Empty"));
  a->Play("idle");
  a->Play("idle", 3, 0.5f);
  a->SetBool("Go", true);
  a->SetTrigger("Go");
  a->ResetTrigger("Go");
  a->SetFloat("Go", 1);
  a->SetInteger("Go", 1);
  t.Step(3);
  EXPECT_FALSE(a->GetBool("Go"));
  EXPECT_EQ(0, a->GetInteger("Go"));
  EXPECT_EQ(0, a->GetFloat("Go"));
  EXPECT_TRUE(a->animationClips().empty());
  EXPECT_EQ(0, a->layerCount());
  EXPECT_TRUE(a->GetCurrentAnimatorClipInfo(0).empty());
  EXPECT_EQ("", a->CurrentStateName(0));
  EXPECT_TRUE(t.Logs().empty());
  EXPECT_EQ(0, t.Count("anim"));
}

// Reads the fields through the type's reflection data, as YAML. "state" gives layer 0 alone and
// "states" one entry per layer, so wave on layer 1 shows up only in the second; the controller is
// written as its asset path.
TEST(Animator, DumpFieldsShowTheStates) {
  AnimWorld w;
  w.anim->SetInteger("Mode", 1);
  w.Step();
  const TypeInfo& type = w.anim->type();
  ASSERT_NE(nullptr, type.FindField("state"));
  ASSERT_NE(nullptr, type.FindField("states"));
  EXPECT_TRUE(type.FindField("state")->readOnly);
  EXPECT_EQ("idle", type.FindField("state")->write(*w.anim).as<std::string>());
  YAML::Node states = type.FindField("states")->write(*w.anim);
  ASSERT_EQ(2u, states.size());
  EXPECT_EQ("wave", states[1].as<std::string>());
  EXPECT_EQ("controllers/creature.yaml", type.FindField("controller")->write(*w.anim).as<std::string>());
}

// Reaches the operations by name with one text argument. Play changes the state during the call,
// while SetTrigger needs a frame for its transition.
TEST(Animator, BindableOperationsByName) {
  AnimWorld w;
  w.bee->SendMessage("Play", std::string("walk"));
  EXPECT_EQ("walk", w.anim->CurrentStateName(0));
  // Returns to idle first, so that Jump is tried from the state the other trigger tests start in.
  w.anim->Play("idle");
  w.bee->SendMessage("SetTrigger", std::string("Jump"));
  w.Step();
  EXPECT_EQ("jump", w.anim->CurrentStateName(0));
}

// The original is moved to land before copying, so a copy that took over the running state would
// show land. Setting Go on the copy must move the copy alone; the original just advances by one
// frame to 0.25.
TEST(Animator, InstantiatedCopyRunsOnItsOwn) {
  AnimWorld w;
  w.anim->Play("land");
  GameObject* copy = w.t.world.Instantiate(*w.bee);
  Animator* a = copy->GetComponent<Animator>();
  ASSERT_NE(nullptr, a);
  EXPECT_EQ("idle", a->CurrentStateName(0)) << "a copy starts in the default state";
  a->SetBool("Go", true);
  w.Step();
  EXPECT_EQ("walk", a->CurrentStateName(0));
  EXPECT_EQ("land", w.anim->CurrentStateName(0));
  EXPECT_FLOAT_EQ(0.25f, w.anim->CurrentNormalizedTime(0));
}

// Copies `model` `count` times at its first OnStateUpdate: each copy's Animator wakes at
// once and takes its layers while the animator that called this is still in its step.
class CopyModel : public StateMachineBehaviour {
 public:
  // Set from the controller's text; when the reference does not resolve, OnStateUpdate does
  // nothing.
  Handle<GameObject> model;
  int count = 0;
  // Also serves as the mark that the copying is done: once it is filled, later updates return
  // early. It is left out of Bind because it is filled at run time.
  std::vector<GameObject*> copies;
  void OnStateUpdate(Animator& a, int) override {
    if (!model || !copies.empty()) return;
    for (int i = 0; i < count; ++i) copies.push_back(a.world().Instantiate(*model));
  }
  static void Bind(StateBehaviourBuilder<CopyModel>& t) { t.Field("model", &CopyModel::model).Field("count", &CopyModel::count); }
};

// The layer a step is running stays its own while a state behaviour wakes more animators
// than the layer storage held: the rest of that step (its transition, the next layer)
// and the woken animators' own steps run as if nothing had moved (ASan sees any stale use).
TEST(Animator, StateBehaviourWakingManyAnimatorsMidStep) {
  RegisterStateBehaviour<CopyModel>("CopyModel");
  std::string error;
  // Uses EXPECT, not ASSERT, because ASSERT returns without a value and so does not compile in a
  // lambda that returns one.
  auto parse = [&](const char* text) {
    auto c = AnimatorController::Parse(text, "controllers/copies.yaml", error);
    EXPECT_NE(nullptr, c) << error;
    return c;
  };
  // An exitTime of 0 lets both transitions happen in the first frame. Layer 0 must therefore still
  // move to done after its behaviour has made 1500 copies, and layer 1 must move to go after that.
  ControllerRef copier = parse(R"(
layers:
  - states:
      - {name: copying, behaviours: [{type: CopyModel, model: {ref: Model}, count: 1500}]}
      - {name: done}
    transitions: [{from: copying, to: done, exitTime: 0}]
  - states: [{name: wait}, {name: go}]
    transitions: [{from: wait, to: go, exitTime: 0}]
)");
  // Layer 0 waits for Go and layer 1 moves on by itself at half a round, so the copies' parameters
  // and their times can be checked separately.
  ControllerRef model = parse(R"(
parameters: [{name: Go, type: bool}]
layers:
  - states: [{name: a}, {name: b}]
    transitions: [{from: a, to: b, conditions: [{parameter: Go, mode: if}]}]
  - states: [{name: c}, {name: d}]
    transitions: [{from: c, to: d, exitTime: 0.5}]
)");
  AnimWorld w;
  GameObject* m = w.t.Make("Model");
  w.t.Add<Animator>(m)->controller = model;
  w.anim->controller = copier;
  w.Step();
  EXPECT_EQ("done/go", States(*w.anim));
  std::vector<std::string> bee;
  for (auto& e : w.t.world.trace().events())
    if (e.kind == "anim" && e.Get("object") == "Bee") bee.push_back(e.Get("state"));
  // Both layers' starts come first, then the transitions in layer order, with nothing lost or
  // repeated by the copying in between.
  EXPECT_EQ((std::vector<std::string>{"copying", "wait", "done", "go"}), bee);
  // The 1500 copies and the original Model each enter "a" once.
  EXPECT_EQ(1501, CountOf(w.States(), "a"));
  std::vector<Animator*> copies;
  for (auto& e : w.t.world.objects())
    if (e->name.starts_with("Model")) copies.push_back(e->GetComponent<Animator>());
  // A hard assertion, since indexing copies[7] below needs the list to be filled.
  ASSERT_EQ(1501u, copies.size());
  // Go is set on one animator in the middle of the list; a mix-up of storage between them would
  // show as a "b" elsewhere or a missing one here.
  copies[7]->SetBool("Go", true);
  w.Step(2);
  for (size_t i = 0; i < copies.size(); ++i) {
    EXPECT_EQ(i == 7 ? "b" : "a", copies[i]->CurrentStateName(0)) << i;
    EXPECT_EQ("d", copies[i]->CurrentStateName(1)) << i;
  }
}

}  // namespace
}  // namespace gemar::testing
