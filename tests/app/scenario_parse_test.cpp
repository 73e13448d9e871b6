// Scenario files: the header's defaults and values, and every kind of
// malformed file refused with exit status 2 and a message naming its line.
#include <gtest/gtest.h>

#include "app/lib/scenario.h"
#include "tests/app/scenario_files.h"

namespace gemar::testing {
namespace {

// Parsing alone does not ask for a `scenes:` folder: the directory simply stays empty.
TEST(ScenarioHeader, DefaultsWhenNothingIsSaid) {
  std::vector<std::string> errors;
  auto s = ParseScenarioText("steps: []\n", "t.yaml", errors);
  // The message is evaluated only when the check fails, so `errors.front()` is not touched after a
  // good parse. It relies on a failed parse leaving at least one error.
  ASSERT_TRUE(s) << errors.front();
  EXPECT_TRUE(s->header.startByIndex);
  EXPECT_EQ(s->header.startIndex, 0);
  EXPECT_EQ(s->header.seed, 1u);
  EXPECT_EQ(s->header.fps, 60);
  EXPECT_EQ(s->header.screenWidth, 1080);
  EXPECT_EQ(s->header.screenHeight, 1920);
  EXPECT_EQ(s->header.permission, Permission::Granted);
  EXPECT_TRUE(s->header.tracker.empty());
  EXPECT_EQ(s->header.scenesDir, "");
}

TEST(ScenarioHeader, ReadsEveryKey) {
  std::vector<std::string> errors;
  auto s = ParseScenarioText(
      "start: \"Scenes/GlobalHome/00 - Home 1\"\nseed: 7\nfps: 30\nscreen: [720, 1280]\npermission: denied\n"
      "tracker: {torch: false, focus_macro: false}\nsteps:\n  - frames: 2\n  - click: Canvas/Go\n",
      "t.yaml", errors);
  ASSERT_TRUE(s) << errors.front();
  EXPECT_FALSE(s->header.startByIndex);
  EXPECT_EQ(s->header.startName, "Scenes/GlobalHome/00 - Home 1");
  EXPECT_EQ(s->header.seed, 7u);
  EXPECT_EQ(s->header.fps, 30);
  EXPECT_EQ(s->header.screenWidth, 720);
  EXPECT_EQ(s->header.screenHeight, 1280);
  EXPECT_EQ(s->header.permission, Permission::Denied);
  // The map is ordered by key, so the order in the file does not matter, and it holds just the
  // capabilities that the file names.
  EXPECT_EQ(s->header.tracker, (std::map<std::string, bool>{{"focus_macro", false}, {"torch", false}}));
  ASSERT_EQ(s->steps.size(), 2u);
  EXPECT_EQ(s->steps[0].line, 8);
  // `std::get` throws if the step was parsed as another kind, which fails the test as well.
  EXPECT_EQ(std::get<FramesStep>(s->steps[0].action).count, 2);
  EXPECT_EQ(s->steps[1].line, 9);
  EXPECT_EQ(std::get<ClickStep>(s->steps[1].action).object, "Canvas/Go");
}

// The quotes decide: a bare 3 is a build index, a quoted one a name. Neither text has a `scenes:`
// key, so whether such a scene exists plays no part here.
TEST(ScenarioHeader, QuotedNumberIsASceneName) {
  std::vector<std::string> errors;
  auto byIndex = ParseScenarioText("start: 3\n", "t.yaml", errors);
  auto byName = ParseScenarioText("start: \"3\"\n", "t.yaml", errors);
  ASSERT_TRUE(byIndex && byName);
  EXPECT_TRUE(byIndex->header.startByIndex);
  EXPECT_EQ(byIndex->header.startIndex, 3);
  EXPECT_FALSE(byName->header.startByIndex);
  EXPECT_EQ(byName->header.startName, "3");
}

TEST(ScenarioHeader, ScenesFolderBesideTheScenarioWins) {
  // "app" exists beside a scenario in tests/fixtures/, so it is taken from there
  // whatever the working directory.
  std::vector<std::string> errors;
  auto s = ParseScenarioText("scenes: app\n", Fixture("x.yaml"), errors);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->header.scenesDir, Fixture("app"));
  // Nothing of that name lies beside /nowhere/x.yaml, so the path is kept as written and remains
  // relative to the working directory.
  auto elsewhere = ParseScenarioText("scenes: tests/fixtures/app\n", "/nowhere/x.yaml", errors);
  ASSERT_TRUE(elsewhere);
  EXPECT_EQ(elsewhere->header.scenesDir, "tests/fixtures/app");
}

// The six steps are checked by their position in the list, so a step added in the middle shifts
// the indices below.
TEST(ScenarioSteps, KeyPointerAndMarkerForms) {
  std::vector<std::string> errors;
  auto s = ParseScenarioText(
      "steps:\n"
      "  - key: Escape\n"
      "  - key: {name: F1, down: true}\n"
      "  - press: {at: [10, 20], pointer: 1}\n"
      "  - marker: {status: tracked, position: [0, 0, 0.4]}\n"
      "  - marker: {status: no_pose}\n"
      "  - expect: {object: A, field: f, equals: [1, 2], within: 0.5}\n",
      "t.yaml", errors);
  ASSERT_TRUE(s) << errors.front();
  auto& press = std::get<KeyStep>(s->steps[0].action);
  EXPECT_EQ(press.key, KeyCode::Escape);
  // The short form leaves `down` unset, which stands for a press followed by a release; the long
  // form with `down: true` only presses.
  EXPECT_FALSE(press.down.has_value());
  auto& down = std::get<KeyStep>(s->steps[1].action);
  EXPECT_EQ(down.key, KeyCode::F1);
  EXPECT_EQ(down.down, std::optional<bool>(true));
  auto& pointer = std::get<PointerStep>(s->steps[2].action);
  EXPECT_EQ(pointer.action, PointerStep::Press);
  EXPECT_EQ(pointer.pointer, 1);
  EXPECT_EQ(pointer.at, Vec2(10, 20));
  auto& posed = std::get<MarkerStep>(s->steps[3].action).report;
  // A position alone is enough to give the report a pose; the rotation may be left out.
  EXPECT_TRUE(posed.hasPose);
  EXPECT_EQ(posed.status, TrackingStatus::Tracked);
  // A target that is not named stays an empty text instead of being an error.
  EXPECT_EQ(posed.target, "");
  EXPECT_FALSE(std::get<MarkerStep>(s->steps[4].action).report.hasPose);
  auto& expect = std::get<ExpectStep>(s->steps[5].action);
  EXPECT_EQ(expect.form, ExpectStep::Field);
  EXPECT_DOUBLE_EQ(expect.within, 0.5);
}

// `what` labels the case and becomes its test name. `text` is the file after its `scenes:` line,
// `line` the line the message must name, counted in the whole file, and `says` a part of that
// message.
struct Malformed {
  const char* what;
  const char* text;
  int line;
  const char* says;
};

class MalformedScenario : public ::testing::TestWithParam<Malformed> {};

// A malformed file must be refused before anything is played: status 2, the message on the error
// stream in the form `file:line: reason`, and no trace at all.
TEST_P(MalformedScenario, ExitsTwoNamingTheLine) {
  const Malformed& m = GetParam();
  std::string file = WriteScenario(std::string("scenes: ") + Fixture("app") + "\n" + m.text);
  RunResult r = Play(file);
  EXPECT_EQ(r.code, 2) << m.what;
  EXPECT_NE(r.err.find(file + ":" + std::to_string(m.line) + ": "), std::string::npos) << m.what << "\n" << r.err;
  EXPECT_NE(r.err.find(m.says), std::string::npos) << m.what << "\n" << r.err;
  EXPECT_EQ(r.out, "") << "nothing is played: " << m.what;
}

// Line 1 is the `scenes:` line every case starts with.
const Malformed kMalformed[] = {
    {"yaml syntax", "steps:\n  - frames: [1,\n", 4, "end of sequence flow not found"},
    {"unknown header key", "colour: red\n", 2, "unknown key \"colour\""},
    {"header key twice", "seed: 1\nseed: 2\n", 3, "\"seed\" is given twice"},
    {"start not a text", "start: [1]\n", 2, "start: expected a non-empty text"},
    {"start negative", "start: -1\n", 2, "start: a build index is 0 or more"},
    {"start names nothing", "start: Nowhere\n", 2, "\"Nowhere\" is not a scene of the build list"},
    {"start index too big", "start: 5\n", 2, "no scene at build index 5"},
    {"seed negative", "seed: -3\n", 2, "seed: -3 is out of range"},
    {"seed a text", "seed: lucky\n", 2, "seed: expected a whole number"},
    {"fps zero", "fps: 0\n", 2, "fps: 0 is out of range"},
    {"screen one number", "screen: [1080]\n", 2, "screen: expected [width, height]"},
    {"screen a text", "screen: [wide, 1920]\n", 2, "screen width: expected a whole number"},
    {"permission unknown", "permission: maybe\n", 2, "permission: expected granted, denied or ask"},
    {"tracker not a map", "tracker: [torch]\n", 2, "tracker: expected a map"},
    {"tracker unknown capability", "tracker: {torchlight: false}\n", 2, "unknown capability \"torchlight\""},
    {"tracker not a bool", "tracker: {torch: sometimes}\n", 2, "tracker torch: expected true or false"},
    {"steps not a list", "steps: 3\n", 2, "steps: expected a list of steps"},
    {"unknown step", "steps:\n  - jump: 3\n", 3, "unknown step \"jump\""},
    {"step with two keys", "steps:\n  - frames: 1\n    wait: 2\n", 3, "a step is a map with one key"},
    {"step a bare word", "steps:\n  - frames\n", 3, "a step is a map with one key"},
    {"frames negative", "steps:\n  - frames: -1\n", 3, "frames: -1 is out of range"},
    {"frames too many", "steps:\n  - frames: 2000000\n", 3, "frames: 2000000 is out of range"},
    {"frames fraction", "steps:\n  - frames: 1.5\n", 3, "frames: expected a whole number"},
    {"wait too long", "steps:\n  - wait: 100000\n", 3, "more than 1000000 frames"},
    {"wait not a number", "steps:\n  - wait: .nan\n", 3, "wait: expected a number"},
    {"wait negative", "steps:\n  - wait: -1\n", 3, "wait: -1 is out of range"},
    {"click no path", "steps:\n  - click: {at: 1}\n", 3, "click: expected a non-empty text"},
    {"tap one number", "steps:\n  - tap: [1]\n", 3, "tap: expected a list of 2 numbers"},
    {"press pointer out of range", "steps:\n  - press: {at: [1, 2], pointer: 12}\n", 3, "press pointer: 12 is out of range"},
    {"release without at", "steps:\n  - release: {pointer: 0}\n", 3, "release: needs at"},
    {"drag without to", "steps:\n  - drag: {from: [0, 0]}\n", 3, "drag: needs from and to"},
    {"drag zero frames", "steps:\n  - drag: {from: [0, 0], to: [1, 1], frames: 0}\n", 3, "drag frames: 0 is out of range"},
    {"wheel a text", "steps:\n  - wheel: up\n", 3, "wheel: expected a number"},
    {"pinch without distances", "steps:\n  - pinch: {center: [0, 0]}\n", 3, "pinch: needs from and to"},
    {"key unknown", "steps:\n  - key: Esc\n", 3, "key: unknown key \"Esc\""},
    {"key down not a bool", "steps:\n  - key: {name: Escape, down: maybe}\n", 3, "key down: expected true or false"},
    {"call both type and object", "steps:\n  - call: {type: A, object: B, op: C}\n", 3, "give exactly one of type and object"},
    {"call without op", "steps:\n  - call: {type: A}\n", 3, "call: needs op"},
    {"call arg a list", "steps:\n  - call: {type: A, op: B, arg: [1]}\n", 3, "call arg: expected one value"},
    {"call unknown key", "steps:\n  - call: {type: A, op: B, args: 1}\n", 3, "call: unknown key \"args\""},
    {"marker without status", "steps:\n  - marker: {target: ImageTarget}\n", 3, "marker: needs status"},
    {"marker unknown status", "steps:\n  - marker: {status: found}\n", 3, "marker status: expected no_pose"},
    {"marker short position", "steps:\n  - marker: {status: tracked, position: [0, 1]}\n", 3, "marker position: expected a list of 3 numbers"},
    {"expect nothing known", "steps:\n  - expect: {colour: red}\n", 3, "expect: expected one of"},
    {"expect field without equals", "steps:\n  - expect: {object: A, field: f}\n", 3, "a field needs equals"},
    {"expect field of both", "steps:\n  - expect: {object: A, type: T, field: f, equals: 1}\n", 3, "give exactly one of them"},
    {"expect within negative", "steps:\n  - expect: {object: A, field: f, equals: 1, within: -1}\n", 3, "expect within: -1 is out of range"},
    {"expect active not a bool", "steps:\n  - expect: {object: A, active: yes please}\n", 3, "expect active: expected true or false"},
    {"expect exists not a bool", "steps:\n  - expect: {object: A, exists: 0.5}\n", 3, "expect exists: expected true or false"},
    {"expect exists and active", "steps:\n  - expect: {object: A, exists: true, active: true}\n", 3, "active and exists exclude each other"},
    {"expect count and contains", "steps:\n  - expect: {trace: log, count: 1, contains: x}\n", 3, "give contains or count, not both"},
    {"expect count negative", "steps:\n  - expect: {trace: log, count: -2}\n", 3, "expect count: -2 is out of range"},
    {"expect scene with extra key", "steps:\n  - expect: {scene: Main, active: true}\n", 3, "unknown key \"active\""},
    {"expect build index a text", "steps:\n  - expect: {build_index: first}\n", 3, "expect build_index: expected a whole number"},
    {"dump no path", "steps:\n  - dump: [a]\n", 3, "dump: expected a non-empty text"},
    {"steps add up to too many frames",
     "steps:\n  - frames: 1000000\n  - wait: 10000\n  - frames: 1000000\n  - frames: 1000000\n  - frames: 1000000\n"
     "  - frames: 1000000\n  - frames: 1000000\n  - frames: 1000000\n  - frames: 1000000\n  - frames: 1000000\n"
     "  - frames: 1000000\n",
     13, "the steps up to here run more than 10000000 frames"},
    {"second fault still reported", "steps:\n  - frames: 1\n  - frames: x\n", 4, "frames: expected a whole number"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MalformedScenario, ::testing::ValuesIn(kMalformed),
                         [](const ::testing::TestParamInfo<Malformed>& info) {
                           std::string name;
                           // Test names may hold only letters, digits and underscores, so "yaml
                           // syntax" becomes "yaml_syntax". Two labels that differ only in such
                           // replaced characters would give the same name, which is not allowed.
                           for (const char* p = info.param.what; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                           return name;
                         });

// The parameterized cases are registered under the prefix "Cases/", so these plain tests form a
// suite of their own beside them. They write their files without the common `scenes:` line, and
// line numbers count from their own first line.
TEST(MalformedScenario, UnreadableFileAndBuildList) {
  RunResult missing = Play("/nowhere/at/all.yaml");
  EXPECT_EQ(missing.code, 2);
  // A file that cannot be read has no line to name, so the message carries the path alone.
  EXPECT_NE(missing.err.find("/nowhere/at/all.yaml: cannot read the scenario file"), std::string::npos);
  std::string file = WriteScenario("seed: 3\nscenes: /nowhere/scenes\n");
  RunResult noList = Play(file);
  EXPECT_EQ(noList.code, 2);
  EXPECT_NE(noList.err.find(file + ":2: scenes: /nowhere/scenes/build.yaml: cannot read the build list"), std::string::npos)
      << noList.err;
}

TEST(MalformedScenario, NotAMap) {
  std::string file = WriteScenario("- click: A\n- frames: 1\n");
  RunResult r = Play(file);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find(file + ":1: expected a map"), std::string::npos) << r.err;
}

TEST(MalformedScenario, EveryFaultOfAFileIsListed) {
  std::string file = WriteScenario("fps: 0\nsteps:\n  - frames: x\n  - key: Nope\n");
  RunResult r = Play(file);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find(file + ":1: fps"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(file + ":3: frames"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(file + ":4: key"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace gemar::testing
