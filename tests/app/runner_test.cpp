// `gemar run` on the fixture scenes: expectations that hold and fail, clicks
// that cannot reach their button, calls by reflection, the clock of each step,
// trace expectations counted since the previous one, dumps and determinism.
#include <gtest/gtest.h>

#include "platform/run/world.h"
#include "tests/app/scenario_files.h"

namespace gemar::testing {
namespace {

// Steps start on line 4: `scenes:`, `start:` and `steps:` come first.
constexpr int kFirstStepLine = 4;

// Overlapping matches count too, since the search resumes one character after the last hit.
// Callers pass an event kind with its surrounding spaces, such as " expect ". A step that holds
// writes no event of that kind, so the count over a printed trace is the number of failed steps.
int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Fields can be named alone, as `rect`, or with their component, as `Text.text`. The rate of 20
// still equals 20.00001 although no `within` is given, so number comparison has a small default
// tolerance. Canvas/Hidden shows that an inactive object is still found by its path.
TEST(Runner, HeldExpectationsExitZero) {
  RunResult r = PlaySteps(
      "  - expect: {scene: Main}\n"
      "  - expect: {scene_path: Scenes/Main}\n"
      "  - expect: {build_index: 0}\n"
      "  - expect: {object: Canvas/Hidden, active: false}\n"
      "  - expect: {object: Canvas/Hidden, exists: true}\n"
      "  - expect: {object: Canvas/Nothing, exists: false}\n"
      "  - expect: {object: Canvas/Play/Text, field: Text.text, equals: Play}\n"
      "  - expect: {object: Canvas/Play, field: rect, equals: [340, 1200, 400, 200]}\n"
      "  - expect: {type: ParticleSystem, field: rateOverTime, equals: 20.00001}\n"
      "  - expect: {trace: scene, contains: Scenes/Main}\n");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  // Steps that hold stay silent, so a passing run has no expect event at all.
  EXPECT_EQ(CountOf(r.out, " expect "), 0) << r.out;
  // Searching backwards from position 0 can match only at the very start, so this also proves that
  // loading the start scene is the first event. Frame 1 at 60 fps ends at 1/60 s, printed as
  // 0.017.
  EXPECT_EQ(r.out.rfind("1 0.017 scene index=0 path=\"Scenes/Main\" name=\"Main\"\n", 0), 0u) << r.out;
}

TEST(Runner, FailedExpectPrintsExpectedAndFound) {
  RunResult text = PlaySteps(
      "  - expect: {scene: Second}\n"
      "  - expect: {object: Canvas/Play/Text, field: Text.text, equals: Fly}\n"
      "  - expect: {object: Canvas/Play, field: RectTransform.rect, equals: [340, 1200, 400, 201]}\n"
      "  - expect: {type: ParticleSystem, field: rateOverTime, equals: 21, within: 0.5}\n"
      "  - expect: {object: Canvas/Play, exists: false}\n");
  // Status 1 means that the scenario was read and played but something in it failed; a malformed
  // file gives 2.
  EXPECT_EQ(text.code, 1);
  // Text fields are printed in quotes with the quotes inside them escaped by a backslash, hence
  // the doubled escaping in these literals.
  EXPECT_NE(text.out.find("expect failed=\"scene \\\"Second\\\"\" found=\"scene \\\"Main\\\"\" line=4"), std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("failed=\"\\\"Canvas/Play/Text\\\" Text.text equals Fly\" found=\"Play\" line=5"),
            std::string::npos)
      << text.out;
  // Only the height differs, 200 against the expected 201, and the whole rectangle is printed as
  // found.
  EXPECT_NE(text.out.find("found=\"[340, 1200, 400, 200]\" line=6"), std::string::npos) << text.out;
  // The difference between 20 and 21 is 1, more than the 0.5 allowed. The tolerance is part of the
  // message when the step states one.
  EXPECT_NE(text.out.find("equals 21 within 0.5\" found=\"20\" line=7"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("failed=\"no object \\\"Canvas/Play\\\"\" found=\"an object at \\\"Canvas/Play\\\"\" line=8"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.err.find("5 expectations failed"), std::string::npos) << text.err;

  // The same failure as JSON must carry the same fields in the same order, with the line as a bare
  // number instead of a text.
  RunResult json = PlaySteps("  - expect: {scene: Second}\n", true);
  EXPECT_EQ(json.code, 1);
  EXPECT_NE(json.out.find("\"kind\": \"expect\", \"failed\": \"scene \\\"Second\\\"\", \"found\": \"scene \\\"Main\\\"\", "
                          "\"line\": 4}"),
            std::string::npos)
      << json.out;
}

// The particle system is checked before and after, so the second expectation can hold only if the
// click had its effect on Sparks. The dump then shows the clock: frame 1 loads the scene, the
// press is frame 2 and the release frame 3, which is 3/60 = 0.050 s.
TEST(Runner, ClickPressesTheButtonAtItsCentre) {
  RunResult r = PlaySteps(
      "  - expect: {object: Sparks, field: isPlaying, equals: false}\n"
      "  - click: Canvas/Play\n"
      "  - expect: {object: Sparks, field: isPlaying, equals: true}\n"
      "  - dump: Sparks\n");
  EXPECT_EQ(r.code, 0) << r.out;
  // The press and the release take a frame each.
  EXPECT_NE(r.out.find("\n3 0.050 dump object=\"Sparks\""), std::string::npos) << r.out;
}

struct Unreachable {
  const char* object;
  // The start of the reason as the trace prints it, so a quote within it needs its backslash.
  const char* why;
};

class UnreachableClick : public ::testing::TestWithParam<Unreachable> {};

TEST_P(UnreachableClick, FailsAndPressesNothing) {
  RunResult r = PlaySteps(std::string("  - click: \"") + GetParam().object + "\"\n" +
                          "  - expect: {object: Sparks, field: isPlaying, equals: false}\n"
                          "  - dump: Sparks\n");
  EXPECT_EQ(r.code, 1);
  // A refused click is reported as an expect event. Exactly one of them means that the click
  // failed and the expectation on Sparks held.
  EXPECT_EQ(CountOf(r.out, " expect "), 1) << r.out;
  // The text ends without a closing quote, so `why` need only be the beginning of the reason.
  EXPECT_NE(r.out.find(std::string("expect failed=\"click: \\\"") + GetParam().object + "\\\"\" found=\"not reachable: " +
                       GetParam().why),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(" line=4\n"), std::string::npos) << r.out;
  // No frame ran for the refused click.
  EXPECT_NE(r.out.find("\n1 0.017 dump"), std::string::npos) << r.out;
}

// One case for each reason a click is refused. The point (540, 800) is the centre of
// Canvas/Covered on the default screen of 1080 by 1920 and changes with the screen size.
INSTANTIATE_TEST_SUITE_P(Cases, UnreachableClick,
                         ::testing::Values(Unreachable{"Canvas/Covered", "a press at (540, 800) lands on \\\"Canvas/Cover\\\""},
                                           Unreachable{"Canvas/Locked", "its Button is not interactable"},
                                           Unreachable{"Canvas/Hidden", "the object is inactive"},
                                           Unreachable{"Canvas/Background", "the object has no Button"},
                                           Unreachable{"Canvas/Nothing", "no object at \\\"Canvas/Nothing\\\""}));

// `click` on the other canvas controls of the widget fixture: each is pressed
// and released at its centre, as a finger would; one that cannot be reached
// fails and is not pressed.
struct WidgetClick {
  // Becomes the last part of the test's name, so it must be unique among the cases and hold only
  // letters, digits and underscores.
  const char* name;
  const char* steps;    // clicks, then expectations that must hold
  const char* refused;  // the reason of the one failed click; "" = every click reached its control
};

class ClickOnWidgets : public ::testing::TestWithParam<WidgetClick> {};

// The scenario starts in the widget scene instead of Main, so it is written out here and not built
// by PlaySteps.
TEST_P(ClickOnWidgets, PressesAndReleasesAtTheCentre) {
  const WidgetClick& c = GetParam();
  RunResult r = Play(WriteScenario("scenes: " + Fixture("ui") + "\nstart: Scenes/Widgets\nsteps:\n" + c.steps));
  std::string refused = c.refused;
  EXPECT_EQ(r.code, refused.empty() ? 0 : 1) << r.out;
  // At most one step may fail. In a case with a refusal this also makes every expectation after
  // the click hold, which shows that the refused control kept its value.
  EXPECT_EQ(CountOf(r.out, " expect "), refused.empty() ? 0 : 1) << r.out;
  if (!refused.empty()) {
    // The closing quote makes the reason match to its end, unlike the prefix match in
    // UnreachableClick.
    EXPECT_NE(r.out.find("found=\"not reachable: " + refused + "\""), std::string::npos) << r.out;
  }
}

// Echo and Mirror refuse clicks of their own because they are not interactable, yet they follow
// Switch and Hue when those change. In the open list case the second click is the one refused:
// Switch stays off and the list stays expanded.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickOnWidgets,
    ::testing::Values(
        WidgetClick{"SwitchFlipsAndTellsItsListeners",
                    "  - click: Canvas/Switch\n"
                    "  - expect: {object: Canvas/Switch, field: isOn, equals: true}\n"
                    "  - expect: {object: Canvas/Echo, field: isOn, equals: true}\n"
                    "  - click: Canvas/Switch\n"
                    "  - expect: {object: Canvas/Switch, field: isOn, equals: false}\n",
                    ""},
        // The hue slider spans x 140 … 940 of the canvas: its centre is 0.5.
        WidgetClick{"SliderTakesTheValueAtItsCentre",
                    "  - click: Canvas/Hue\n"
                    "  - expect: {object: Canvas/Hue, field: value, equals: 0.5}\n"
                    "  - expect: {object: Canvas/Mirror, field: value, equals: 0.5}\n",
                    ""},
        WidgetClick{"DropdownOpensAndItsCaptionClosesIt",
                    "  - click: Canvas/Moons\n"
                    "  - expect: {object: Canvas/Moons, field: expanded, equals: true}\n"
                    "  - click: Canvas/Moons\n"
                    "  - expect: {object: Canvas/Moons, field: expanded, equals: false}\n"
                    "  - expect: {object: Canvas/Moons, field: value, equals: 0}\n",
                    ""},
        WidgetClick{"AnOpenListTakesThePressMeantForAnother",
                    "  - click: Canvas/Moons\n"
                    "  - click: Canvas/Switch\n"
                    "  - expect: {object: Canvas/Switch, field: isOn, equals: false}\n"
                    "  - expect: {object: Canvas/Moons, field: expanded, equals: true}\n",
                    "the open list of \\\"Canvas/Moons\\\" takes the press"},
        WidgetClick{"ASliderThatIsNotInteractable",
                    "  - click: Canvas/Mirror\n"
                    "  - expect: {object: Canvas/Mirror, field: value, equals: 0}\n",
                    "its Slider is not interactable"},
        WidgetClick{"AToggleThatIsNotInteractable",
                    "  - click: Canvas/Echo\n"
                    "  - expect: {object: Canvas/Echo, field: isOn, equals: false}\n",
                    "its Toggle is not interactable"},
        WidgetClick{"ALabelIsNoControl",
                    "  - click: Canvas/Moons/Label\n"
                    "  - expect: {object: Canvas/Moons, field: expanded, equals: false}\n",
                    "the object has no Button, Toggle, Dropdown or Slider"}),
    [](const auto& info) { return std::string(info.param.name); });

// With no `start:` the run begins at build index 0, which is Main. The screen is half of 1080 by
// 1920 in both directions, so the centre (540, 800) becomes (270, 400).
TEST(Runner, ClickUsesTheScenarioScreenSize) {
  // Half the screen: the centre of the button's canvas rectangle scales with it.
  std::string file = WriteScenario("scenes: " + Fixture("app") +
                                   "\nscreen: [540, 960]\nsteps:\n  - click: Canvas/Covered\n");
  RunResult r = Play(file);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("a press at (270, 400) lands on"), std::string::npos) << r.out;
}

// Each expectation checks the state left by the call just before it: Play turns isPlaying on, Stop
// turns it off, and Press on the button turns it on again through the button's own listener. The
// system is addressed by type and by object in turn, and both reach the same component.
TEST(Runner, CallsAnOperationByTypeOrObject) {
  RunResult r = PlaySteps(
      "  - call: {type: ParticleSystem, op: Play}\n"
      "  - expect: {object: Sparks, field: isPlaying, equals: true}\n"
      "  - call: {object: Sparks, op: Stop}\n"
      "  - expect: {type: ParticleSystem, field: isPlaying, equals: false}\n"
      "  - call: {object: Canvas/Play, op: Press}\n"
      "  - expect: {object: Sparks, field: isPlaying, equals: true}\n");
  EXPECT_EQ(r.code, 0) << r.out;
}

// `step` is the map given to `call:`; `found` is the whole reason in the trace's escaped form.
struct BadCall {
  const char* step;
  const char* found;
};

class FailedCall : public ::testing::TestWithParam<BadCall> {};

TEST_P(FailedCall, IsRecordedAndTheRunGoesOn) {
  RunResult r = PlaySteps(std::string("  - call: ") + GetParam().step + "\n  - expect: {scene: Main}\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(CountOf(r.out, " expect "), 1) << r.out;
  EXPECT_NE(r.out.find(std::string("found=\"") + GetParam().found + "\" line=4"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedCall,
    ::testing::Values(BadCall{"{type: ParticleSystem, op: Explode}", "ParticleSystem has no operation \\\"Explode\\\""},
                      BadCall{"{object: Sparks, op: Explode}", "no component of \\\"Sparks\\\" has the operation \\\"Explode\\\""},
                      BadCall{"{type: Dragon, op: Roar}", "no component type \\\"Dragon\\\""},
                      BadCall{"{type: AudioSource, op: Play}", "no AudioSource in the active scene"},
                      BadCall{"{object: Nowhere, op: Play}", "no object at \\\"Nowhere\\\""},
                      BadCall{"{object: Sparks, op: Play, arg: 3}", "the operation takes no argument"}));

TEST(Runner, EachStepRunsItsFrames) {
  // Frame 1 loads the start scene; the dump after the step shows where the clock is.
  struct Case {
    const char* step;
    // One for the loading frame plus the frames the step itself runs. For example, `wait: 0.5` at
    // 60 fps is 30 frames and gives 31; a drag of 4 frames gives 7 and a pinch of 3 gives 6, each
    // taking two frames more than its `frames` value. Steps such as `call` and `expect` run none
    // and stay at 1.
    int frame;
  };
  const Case cases[] = {
      {"frames: 0", 1},
      {"frames: 5", 6},
      {"wait: 0.5", 31},
      {"wait: 0", 1},
      {"tap: [10, 10]", 3},
      {"press: [10, 10]", 2},
      {"release: [10, 10]", 2},
      {"drag: {from: [0, 0], to: [100, 100], frames: 4}", 7},
      {"wheel: 2", 2},
      {"pinch: {from: 100, to: 300, frames: 3}", 6},
      {"key: Escape", 3},
      {"key: {name: Escape, down: true}", 2},
      {"marker: {status: tracked}", 2},
      {"call: {object: Sparks, op: Play}", 1},
      {"expect: {scene: Main}", 1},
  };
  for (const Case& c : cases) {
    RunResult r = PlaySteps(std::string("  - ") + c.step + "\n  - dump: Sparks\n");
    EXPECT_EQ(r.code, 0) << c.step << "\n" << r.out;
    // The leading newline ties the number to the start of a line. It also passes over the scene
    // event of frame 1, which is the first line and has no newline before it.
    EXPECT_NE(r.out.find("\n" + std::to_string(c.frame) + " "), std::string::npos) << c.step << "\n" << r.out;
    EXPECT_NE(r.out.find(" dump "), std::string::npos) << c.step;
  }
}

// At 30 fps one second is 30 frames. With the loading frame that makes 31, and 31/30 s is printed
// as 1.033.
TEST(Runner, WaitCountsGameTimeAtTheScenarioFps) {
  std::string file = WriteScenario("scenes: " + Fixture("app") + "\nfps: 30\nsteps:\n  - wait: 1\n  - dump: Sparks\n");
  RunResult r = Play(file);
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("\n31 1.033 dump"), std::string::npos) << r.out;
}

TEST(Runner, TraceExpectationsCountSinceThePreviousOneOnThatKind) {
  RunResult r = PlaySteps(
      "  - expect: {trace: scene, count: 1}\n"
      "  - expect: {trace: scene, count: 0}\n"
      "  - dump: Sparks\n"
      "  - dump: Canvas\n"
      "  - expect: {trace: dump, count: 2}\n"
      "  - dump: Sparks\n"
      "  - expect: {trace: dump, contains: Sparks}\n"
      "  - expect: {trace: dump, contains: Sparks}\n"
      "  - expect: {trace: log}\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(CountOf(r.out, " expect "), 2) << r.out;
  EXPECT_NE(r.out.find("failed=\"trace dump contains \\\"Sparks\\\"\" found=\"no dump event\" line=11"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("failed=\"trace log\" found=\"no log event\" line=12"), std::string::npos) << r.out;
}

// The pose comes first, then the fields of each component as `Type.field` with the value in
// quotes. An inactive object can be dumped like any other.
TEST(Runner, DumpShowsPoseAndEveryFieldWithWorkingState) {
  RunResult r = PlaySteps("  - dump: Sparks\n  - dump: Canvas/Hidden\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("dump object=\"Sparks\" active=true activeSelf=true position=\"[0, 1, 2]\" rotation=\"[0, 0, 0]\" "
                       "scale=\"[1, 1, 1]\" ParticleSystem.enabled=\"true\" ParticleSystem.material=\"{color: [1, 1, 1, 1]}\""),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("ParticleSystem.playOnAwake=\"false\""), std::string::npos);
  EXPECT_NE(r.out.find("ParticleSystem.rateOverTime=\"20\""), std::string::npos);
  EXPECT_NE(r.out.find("ParticleSystem.isPlaying=\"false\""), std::string::npos) << "working state is dumped too";
  EXPECT_NE(r.out.find("dump object=\"Canvas/Hidden\" active=false activeSelf=false"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Button.onClick=\"[]\""), std::string::npos) << r.out;
}

// The first report names its target and the later one leaves it out. A `no_pose` report carries no
// position, so the marker must stay where the last tracked report put it.
TEST(Runner, MarkerReportMovesTheMarkerRelativeToTheCamera) {
  RunResult r = PlaySteps(
      "  - marker: {target: ImageTarget, status: tracked, position: [0, 0, 0.4], rotation: [0, 180, 0]}\n"
      "  - expect: {object: ImageTarget, field: Transform.position, equals: [0, 0, 0.4]}\n"
      "  - expect: {object: ImageTarget, field: rotation, equals: [0, 180, 0], within: 0.001}\n"
      "  - marker: {status: no_pose}\n"
      "  - expect: {object: ImageTarget, field: position, equals: [0, 0, 0.4]}\n"
      "  - expect: {object: ImageTarget, field: position, equals: [0, 0, 0.4]}\n");
  EXPECT_EQ(r.code, 0) << r.out;
}

// A report for an object that is not an image target reaches no marker: the step fails and says why.
TEST(Runner, AMarkerStepWhoseTargetIsNoImageTargetFails) {
  // Only the first report is valid. The two others carry the position [1, 1, 1], so the last
  // expectation would fail if either of them moved the marker.
  RunResult r = PlaySteps(
      "  - marker: {target: ImageTarget, status: tracked, position: [0, 0, 0.4]}\n"
      "  - marker: {target: Elsewhere, status: tracked, position: [1, 1, 1]}\n"
      "  - marker: {target: Canvas, status: tracked, position: [1, 1, 1]}\n"
      "  - expect: {object: ImageTarget, field: position, equals: [0, 0, 0.4]}\n");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("expect failed=\"marker: target \\\"Elsewhere\\\"\" found=\"no object at \\\"Elsewhere\\\"\""),
            std::string::npos)
      << r.out;
  // Canvas exists, so its reason differs from that of Elsewhere, where no object is found at all.
  EXPECT_NE(r.out.find("found=\"\\\"Canvas\\\" has no ImageTarget\""), std::string::npos) << r.out;
  EXPECT_EQ(2, CountOf(r.out, " expect "));
}

// Each text goes into the YAML as it stands: the bare 1 is read as a build index, while the quoted
// path and the plain word are looked up as a scene's path or name. All three mean the same scene,
// at index 1.
TEST(Runner, StartsAtAnIndexPathOrName) {
  for (std::string start : {"1", "\"Scenes/Pages/Second\"", "Second"}) {
    std::string file =
        WriteScenario("scenes: " + Fixture("app") + "\nstart: " + start + "\nsteps:\n  - expect: {build_index: 1}\n");
    RunResult r = Play(file);
    EXPECT_EQ(r.code, 0) << start << r.out << r.err;
  }
}

TEST(Runner, StartSceneWithProblemsFailsWithoutPlaying) {
  std::string file = WriteScenario("scenes: " + Fixture("broken") +
                                   "\nstart: UnknownComponent\nsteps:\n  - expect: {scene: Elsewhere}\n");
  RunResult r = Play(file);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("unknown component type \\\"Teleporter\\\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("found=\"the scene did not load (its problems are in the log)\" line=2"), std::string::npos)
      << r.out;
  EXPECT_EQ(CountOf(r.out, " expect "), 1) << "the steps are not played";
}

// Both runs share one process, so state left behind by the first would show up as a difference in
// the second.
TEST(Runner, SameScenarioGivesTheSameBytes) {
  std::string file = std::string(GEMAR_SOURCE_DIR) + "/tests/scenarios/runner_steps.yaml";
  for (bool jsonl : {false, true}) {
    RunResult first = Play(file, jsonl);
    RunResult second = Play(file, jsonl);
    EXPECT_EQ(first.code, 0) << first.out << first.err;
    // Two empty outputs would also be equal, so the trace must have some length.
    EXPECT_GT(first.out.size(), 100u);
    EXPECT_EQ(first.out, second.out) << "jsonl=" << jsonl;
  }
}

// `--keep-events N`: memory holds about the newest N events, the printed trace
// every one, and a trace expectation still counts from the previous one
// however the old events were dropped (dump counts around each batch drop).
TEST(Runner, KeptEventsAreBoundedAndTraceExpectationsStillCount) {
  constexpr size_t kKeep = 5;
  // Each round moves the expectations by one event relative to the points where old events are
  // dropped, so that some rounds fall just before a drop and others just after it.
  for (int dumps = 25; dumps < 35; ++dumps) {
    std::string steps;
    for (int i = 0; i < dumps; ++i) steps += "  - dump: Sparks\n";
    // The first expectation uses up all the Sparks dumps. The second must then count the Canvas
    // dump alone, even if events before it have left memory in the meantime.
    steps += "  - expect: {trace: dump}\n  - dump: Canvas\n  - expect: {trace: dump, count: 1}\n";
    std::string file = WriteScenario("scenes: " + Fixture("app") + "\nstart: Main\nsteps:\n" + steps);
    // Play offers only the `jsonl` option, so the runner is called directly here.
    std::ostringstream out, err;
    RunOptions options;
    options.keepEvents = kKeep;
    options.stopAt = 0.5;
    size_t kept = 0, added = 0;
    // The world belongs to the run, so its counters are read in this callback. Both start at 0,
    // and the checks below fail if it is not called.
    options.atStop = [&](World& world) {
      kept = world.trace().events().size();
      added = world.trace().added();
    };
    EXPECT_EQ(RunScenarioFile(file, options, out, err), 0) << dumps << " dumps\n" << out.str() << err.str();
    EXPECT_GE(kept, kKeep);
    // Old events are dropped in batches, so memory may hold up to twice the number asked for, here
    // between 5 and 10.
    EXPECT_LE(kept, 2 * kKeep);
    // With 25 dumps of Sparks and one of Canvas, 26 lines are expected, far more than memory
    // keeps.
    EXPECT_EQ(CountOf(out.str(), " dump "), dumps + 1) << "the printed trace is whole";
    // `added` also counts events that were dropped since. It is a lower bound because other
    // events, such as the scene load, are added too.
    EXPECT_GE(added, static_cast<size_t>(dumps + 1));
  }
}

}  // namespace
}  // namespace gemar::testing
