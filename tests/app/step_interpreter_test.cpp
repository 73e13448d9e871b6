// The step interpreter that both front ends play scenarios through: each step
// becomes the input of the frames it takes (a click on the control's centre, a
// tap, a drag, typed keys, a wheel turn, a marker report, a pause), waits follow
// game time, and a step that fails says why, the same in the player's --script
// as in `gemar run`.
#include <gtest/gtest.h>

#include "app/lib/step_interpreter.h"
#include "platform/ar/virtual_button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "tests/app/scenario_files.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

// Writes what each frame received, one text per frame, and passes it on to
// the world as the headless runner does.
class Recorder : public StepInput {
 public:
  // Pass the same world as the one inside the TestWorld given to Play: the interpreter reads its
  // state from that one, while the input recorded here is passed on to this one.
  explicit Recorder(World& world) : world_(world) {}
  // Has one entry for each frame played, and an empty text for a frame without input. Play appends
  // and never clears, so a second scenario needs a new Recorder to be compared from its first
  // frame.
  std::vector<std::string> frames;
  void Pointer(PointerPhase phase, Vec2 at, int pointer) override {
    // The phase is used directly as the index, so PointerPhase has to count from 0 in the order
    // down, move, up.
    const char* names[] = {"down", "move", "up"};
    Note(fmt::format("{}{} {},{}", names[phase], pointer, at.x, at.y));
    world_.Pointer(phase, at, pointer);
  }
  void Wheel(float delta) override {
    Note(fmt::format("wheel {}", delta));
    world_.Wheel(delta);
  }
  void Key(KeyCode key, bool down) override {
    Note(fmt::format("{} {}", KeyCodeName(key), down ? "down" : "up"));
    world_.Key(key, down);
  }
  void Marker(const MarkerReport& r) override {
    // The status is written as its number, and a report without a target leaves two spaces in a
    // row, as in "marker  3".
    Note(fmt::format("marker {} {}", r.target, static_cast<int>(r.status)));
    world_.Marker(r);
  }
  void GemButton(const VirtualButtonReport& r) override {
    Note(fmt::format("gem_button {} {} {}", r.target, r.button, r.pressed));
    world_.GemButton(r);
  }
  void Pause(bool paused) override {
    Note(paused ? "pause" : "resume");
    world_.Pause(paused);
  }

  // Plays the scenario to its end, one frame per tick; the interpreter's problems.
  std::vector<std::string> Play(const Scenario& s, TestWorld& t) {
    // The recorder is itself the input the interpreter writes to, so what a step sends during Tick
    // comes back through the overrides above and collects in current_.
    StepInterpreter steps(t.world, s, *this);
    // The bound keeps a scenario that never finishes from hanging the test run; reaching it is
    // reported as a failure below.
    for (int guard = 0; guard < 100000; ++guard) {
      // Has to come before Tick, which fills the text through Note. A tick that sends nothing then
      // records "" instead of the previous frame's input.
      current_.clear();
      // A false answer means the script is over. That last tick is neither recorded nor stepped,
      // so frames holds just the frames the steps took.
      if (!steps.Tick()) return steps.problems();
      frames.push_back(current_);
      // The world steps after the input has been passed on, so a click is handled in the frame
      // that recorded it and the next Tick sees its effect.
      t.Step();
    }
    ADD_FAILURE() << "the script did not end";
    return steps.problems();
  }

 private:
  // Several inputs of one frame are joined in the order they came, so the two fingers of a pinch
  // give "down0 450,500; down1 550,500".
  void Note(const std::string& s) { current_ += (current_.empty() ? "" : "; ") + s; }
  WorldInput world_;
  std::string current_;
};

// A text that does not parse fails the test with the first error and gives an empty scenario, so
// the caller can go on without testing for it.
Scenario Parse(const std::string& text) {
  std::vector<std::string> errors;
  auto s = ParseScenario(WriteScenario(text), errors);
  EXPECT_TRUE(s) << (errors.empty() ? "" : errors[0]);
  return s ? *s : Scenario{};
}

TEST(StepInterpreter, StepsBecomeTheInputOfTheirFrames) {
  TestWorld t;
  Recorder rec(t.world);
  auto problems = rec.Play(Parse(R"(steps:
  - tap: [10, 20]
  - frames: 2
  - drag: {from: [0, 0], to: [100, 0], frames: 2}
  - key: G
  - key: {name: Escape, down: true}
  - wheel: 3
  - pinch: {center: [500, 500], from: 100, to: 300, frames: 1}
  - marker: {status: tracked}
  - pause: true
)"),
                           t);
  // A tap takes a down and an up frame. The drag over 2 frames moves by half of 100 each time, to
  // 50 and 100, and releases in a frame of its own. A key without "down" is pressed and released,
  // one with it only pressed. The pinch holds its fingers half the distance from the centre: 500
  // -/+ 50 for 100, then 500 -/+ 150 for 300.
  const std::vector<std::string> expected = {
      "down0 10,20", "up0 10,20", "", "",
      "down0 0,0", "move0 50,0", "move0 100,0", "up0 100,0",
      "G down", "G up", "Escape down", "wheel 3",
      "down0 450,500; down1 550,500", "move0 350,500; move1 650,500", "up0 350,500; up1 650,500",
      "marker  3", "pause"};
  EXPECT_EQ(expected, rec.frames);
  EXPECT_TRUE(problems.empty());
}

TEST(StepInterpreter, AClickPressesTheControlsCentreAndAnUnreachableOneSaysWhyAndTakesNoFrame) {
  TestWorld t;
  ASSERT_TRUE(t.Load("00 - Home 1"));
  t.Step();
  // Measured before the scenario plays, because the click on Games can lead to another scene,
  // where this path need not exist.
  Vec2 c = *t.world.ui().ScreenCenterOf(*t.world.Find("Canvas/Games"));
  Recorder rec(t.world);
  auto problems = rec.Play(Parse("steps:\n  - click: \"Canvas/NoSuchButton\"\n  - click: \"Canvas/Games\"\n"), t);
  // The same format as in Recorder::Pointer, so the coordinates can be compared as text.
  std::string at = fmt::format("{},{}", c.x, c.y);
  // Two frames in all: the click that failed first did not leave even an empty one behind.
  EXPECT_EQ((std::vector<std::string>{"down0 " + at, "up0 " + at}), rec.frames);
  ASSERT_EQ(1u, problems.size());
  EXPECT_NE(std::string::npos,
            problems[0].find(":2: click: \"Canvas/NoSuchButton\": not reachable: no object at \"Canvas/NoSuchButton\""))
      << problems[0];
}

TEST(StepInterpreter, AClickReachesSwitchesSlidersAndDropDownsButNotPastAnOpenList) {
  TestWorld t{AppRegistry(), RepoOptions("tests/fixtures/ui")};
  ASSERT_TRUE(t.Load("Scenes/Widgets"));
  t.Step();
  // Gives an object's centre as Recorder::Pointer writes it. The path must name an object that
  // exists and has a place on the screen, since both results are dereferenced directly.
  auto centre = [&](const char* path) {
    Vec2 c = *t.world.ui().ScreenCenterOf(*t.world.Find(path));
    return fmt::format("{},{}", c.x, c.y);
  };
  // Mirror and Echo are not interactable; the Moons list, once open, takes the press meant for Switch.
  Recorder rec(t.world);
  auto problems = rec.Play(Parse("steps:\n  - click: \"Canvas/Switch\"\n  - click: \"Canvas/Hue\"\n"
                                 "  - click: \"Canvas/Mirror\"\n  - click: \"Canvas/Echo\"\n"),
                           t);
  std::string sw = centre("Canvas/Switch"), hue = centre("Canvas/Hue");
  // Only Switch and Hue take frames, two each; the steps for Mirror and Echo become the two
  // problems counted next.
  EXPECT_EQ((std::vector<std::string>{"down0 " + sw, "up0 " + sw, "down0 " + hue, "up0 " + hue}), rec.frames);
  ASSERT_EQ(2u, problems.size());
  EXPECT_NE(std::string::npos, problems[0].find(":4: click: \"Canvas/Mirror\": not reachable: its")) << problems[0];

  // Opened through the component and not by a step, so the list is already open when the second
  // scenario starts.
  t.world.Find("Canvas/Moons")->GetComponent<Dropdown>()->Click();  // the list opens
  t.Step();
  Recorder rec2(t.world);
  // With the list open, Switch is refused but the drop-down that owns the list can still be
  // clicked.
  problems = rec2.Play(Parse("steps:\n  - click: \"Canvas/Switch\"\n  - click: \"Canvas/Moons\"\n"), t);
  std::string moons = centre("Canvas/Moons");
  EXPECT_EQ((std::vector<std::string>{"down0 " + moons, "up0 " + moons}), rec2.frames);
  ASSERT_EQ(1u, problems.size());
  EXPECT_NE(std::string::npos,
            problems[0].find(":2: click: \"Canvas/Switch\": not reachable: the open list of \"Canvas/Moons\""))
      << problems[0];
}

TEST(StepInterpreter, AWaitRunsOnGameTimeAndAStalledOneFails) {
  TestWorld t;
  t.world.time().timeScale = 0.5f;  // half speed: 0.5 s of game time take 60 frames at 60 fps
  Recorder rec(t.world);
  EXPECT_TRUE(rec.Play(Parse("steps:\n  - wait: 0.5\n"), t).empty());
  // One frame of tolerance, since the wait ends on a whole frame and the summed frame times may
  // land just beside 0.5.
  EXPECT_NEAR(60, static_cast<double>(rec.frames.size()), 1);

  // At scale 0 game time never moves, so the wait could not end by itself. The interpreter has to
  // give up before Play reaches its own bound, which would fail the test.
  t.world.time().timeScale = 0;
  Recorder stalled(t.world);
  auto problems = stalled.Play(Parse("steps:\n  - wait: 1\n"), t);
  ASSERT_EQ(1u, problems.size());
  EXPECT_NE(std::string::npos, problems[0].find(":2: wait: 1 s of game time: game time stood at")) << problems[0];
}

// The same steps through `gemar run` and through the interpreter as the player
// drives it: the same frames, and the same failures word for word.
struct BothFrontEnds {
  // The step lines as they stand below "steps:", so each brings its own indentation and line end.
  const char* steps;
  // The number of problems expected from the interpreter; any number above 0 means exit code 1
  // from the runner.
  int failures;
  const char* found;  // part of the first failure's text
};

class SameInBothFrontEnds : public ::testing::TestWithParam<BothFrontEnds> {};

TEST_P(SameInBothFrontEnds, GivesTheSameFramesAndFailures) {
  const BothFrontEnds& c = GetParam();
  std::string text = "start: \"00 - Home 1\"\nsteps:\n" + std::string(c.steps);
  std::string file = WriteScenario(text);
  std::ostringstream out, err;
  // Starts at a value no clock shows, so a run that fails to write its time cannot pass the
  // comparison at the end.
  double runSeconds = -1;
  RunOptions options;
  options.simulatedSeconds = &runSeconds;
  int code = RunScenarioFile(file, options, out, err);
  std::vector<std::string> runFailures;
  std::istringstream lines(out.str());
  // The runner prints its trace, and failed steps appear there as "expect" events. These lines are
  // kept whole, to be compared with the same events formatted from the second world.
  for (std::string line; std::getline(lines, line);)
    if (line.find(" expect ") != std::string::npos) runFailures.push_back(line);

  TestWorld t;
  // Has to be the scene named in the "start" line above, because Play only runs the steps and the
  // scene is loaded by hand here.
  ASSERT_TRUE(t.Load("00 - Home 1"));
  t.Step();  // the runner's start frame
  Recorder rec(t.world);
  std::vector<std::string> problems = rec.Play(Parse(text), t);
  std::vector<std::string> playerFailures;
  for (const TraceEvent& e : t.world.trace().events())
    if (e.kind == "expect") playerFailures.push_back(FormatText(e));

  EXPECT_EQ(c.failures == 0 ? 0 : 1, code) << err.str();
  EXPECT_EQ(runFailures, playerFailures);
  // Stops the test on a wrong count, since the next line reads problems[0].
  ASSERT_EQ(static_cast<size_t>(c.failures), problems.size());
  if (c.failures > 0) EXPECT_NE(std::string::npos, problems[0].find(c.found)) << problems[0];
  // Equal times show that both ways spent the same number of frames, failed steps included.
  EXPECT_DOUBLE_EQ(runSeconds, t.world.time().time);
}

// The cases cover steps that succeed, controls and objects that cannot be found, refused calls and
// expectations that do not hold. The first has no failure, so its empty text is never looked up.
INSTANTIATE_TEST_SUITE_P(
    Steps, SameInBothFrontEnds,
    ::testing::Values(
        BothFrontEnds{"  - click: \"Canvas/Games\"\n  - frames: 1\n  - expect: {scene: \"03 - GamesHomeNew\"}\n", 0, ""},
        BothFrontEnds{"  - click: \"Canvas/Nowhere\"\n  - frames: 1\n", 1, "not reachable: no object at"},
        BothFrontEnds{"  - expect: {scene: \"Elsewhere\"}\n", 1, "scene \"Elsewhere\": scene \"00 - Home 1\""},
        BothFrontEnds{"  - call: {type: HomeMasterScript, op: NoSuchOp}\n", 1, "has no operation \"NoSuchOp\""},
        BothFrontEnds{"  - call: {type: HomeMasterScript, op: GoHome, arg: 3}\n", 1, "takes no argument"},
        BothFrontEnds{"  - call: {type: HomeMasterScript, op: GameHome}\n  - frames: 1\n"
                      "  - expect: {build_index: 0}\n",
                      1, "build_index 0: build_index"},
        BothFrontEnds{"  - dump: \"Nowhere\"\n  - tap: [1, 1]\n", 1, "dump: \"Nowhere\": no object at"},
        BothFrontEnds{"  - expect: {object: \"Canvas\", field: \"nosuch\", equals: 1}\n", 1, "\"Canvas\" nosuch"},
        BothFrontEnds{"  - video: \"scripts\"\n", 1, "video: \"scripts\""},
        BothFrontEnds{"  - gem_button: {name: Left, pressed: true}\n", 1, "no virtual button of that name"},
        BothFrontEnds{"  - wait: 0.25\n  - expect: {trace: browser}\n", 1, "trace browser: no browser event"}));

TEST(StepInterpreter, AGemButtonIsReportedAsThePanelDoesAndAnUnknownNameFails) {
  TestWorld t;
  ASSERT_TRUE(t.Load("Scenes/Requests/PressGem"));
  t.Step();
  // Disabled but still in the scene: its name is found, so the step below succeeds and is passed
  // on, yet no gem_button event follows from it.
  t.world.Find("ImageTarget/RightButton/Right")->GetComponent<VirtualButton>()->SetEnabled(false);
  Recorder rec(t.world);
  auto problems = rec.Play(Parse(R"(steps:
  - gem_button: {name: Left, pressed: true, target: "ImageTarget"}
  - gem_button: {name: Nowhere, pressed: true}
  - gem_button: {name: Middle, pressed: true, target: "Elsewhere"}
  - gem_button: {name: Right, pressed: true}
  - gem_button: {name: Left, pressed: false}
)"),
                           t);
  EXPECT_EQ((std::vector<std::string>{"gem_button ImageTarget Left true", "gem_button  Right true",
                                      "gem_button  Left false"}),
            rec.frames)
      << "a failed step takes no frame";
  ASSERT_EQ(2u, problems.size());
  EXPECT_NE(std::string::npos, problems[0].find(":3: gem_button: \"Nowhere\": no virtual button of that name under any marker"))
      << problems[0];
  EXPECT_NE(std::string::npos, problems[1].find("gem_button: target \"Elsewhere\": no object at \"Elsewhere\"")) << problems[1];
  // The disabled button reports nothing; the paused Left hears no release.
  EXPECT_EQ((std::vector<std::string>{"ImageTarget/LeftButton/Left"}), t.Texts("gem_button", "object"));
  std::vector<std::string> errors;
  // A step without "pressed" is already refused when the file is parsed, before a frame could
  // play.
  EXPECT_FALSE(ParseScenario(WriteScenario("steps:\n  - gem_button: {name: Left}\n"), errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(std::string::npos, errors[0].find("needs name and pressed")) << errors[0];
}

TEST(StepInterpreter, MalformedStepsAreRefusedWithTheirLines) {
  std::vector<std::string> errors;
  EXPECT_FALSE(ParseScenario(WriteScenario("steps:\n  - tap: nowhere\n"), errors));
  ASSERT_FALSE(errors.empty());
  // The tap is on the second line of the text, after "steps:".
  EXPECT_NE(std::string::npos, errors[0].find(":2:")) << errors[0];
}

}  // namespace
}  // namespace gemar::testing
