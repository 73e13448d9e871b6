// Controller files: what a well-formed file reads into, and each kind of fault
// reported with the controller file and line; a scene naming a broken controller
// fails to load and `gemar check` lists it.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>

#include "app/lib/checker.h"
#include "tests/anim/anim_fixture.h"

namespace gemar::testing {
namespace {

// Line 1..11; the cases below change one line of it.
const std::vector<std::string> kGood = {
    "parameters:",
    "  - {name: Go, type: bool}",
    "clips:",
    "  - {name: idle, length: 1, events: [{time: 0.5, call: Ping}]}",
    "layers:",
    "  - name: Base",
    "    states:",
    "      - {name: idle, clip: idle}",
    "      - {name: walk, behaviours: [{type: JournalState, tag: a}]}",
    "    transitions:",
    "      - {from: idle, to: walk, conditions: [{parameter: Go, mode: if}]}",
};

std::string With(int line, const std::string& text) {
  std::string out;
  for (size_t i = 0; i < kGood.size(); ++i) out += (static_cast<int>(i) + 1 == line ? text : kGood[i]) + "\n";
  return out;
}

TEST(ControllerLoad, WellFormedFileReads) {
  RegisterStateBehaviour<JournalState>("JournalState");
  std::string error;
  auto c = AnimatorController::Parse(With(0, ""), "controllers/t.yaml", error);
  ASSERT_NE(nullptr, c) << error;
  // The file has no name of its own; "t" comes from the path handed to Parse, without folder and
  // extension.
  EXPECT_EQ("t", c->name);
  ASSERT_EQ(1u, c->layers.size());
  EXPECT_EQ("idle", c->layers[0].defaultState) << "the first state when unset";
  ASSERT_EQ(1u, c->layers[0].transitions.size());
  // The target state is resolved to its position in the layer's list: idle is 0 and walk is 1.
  EXPECT_EQ(1, c->layers[0].transitions[0].toIndex);
  // The transition gives a condition and no exitTime, so it must not be read as one that waits for
  // a point in the clip.
  EXPECT_FALSE(c->layers[0].transitions[0].hasExitTime);
  EXPECT_EQ("JournalState", c->layers[0].states[1].behaviours.at(0).type);
}

TEST(ControllerLoad, FaultsNameTheFileAndLine) {
  RegisterStateBehaviour<JournalState>("JournalState");
  struct Case {
    int line;
    std::string text;
    std::string error;
  } cases[] = {
      {11, "      - {from: idle, to: fly, conditions: [{parameter: Go, mode: if}]}",
       "controllers/t.yaml:11: transition to unknown state \"fly\""},
      {11, "      - {from: nest, to: walk, conditions: [{parameter: Go, mode: if}]}",
       "controllers/t.yaml:11: transition from unknown state \"nest\""},
      {11, "      - {from: idle, to: walk, conditions: [{parameter: Run, mode: if}]}",
       "controllers/t.yaml:11: condition on unknown parameter \"Run\""},
      {11, "      - {from: idle, to: walk, conditions: [{parameter: Go, mode: greater, value: 1}]}",
       "controllers/t.yaml:11: mode \"greater\" does not apply to a bool or trigger parameter (\"Go\")"},
      {11, "      - {from: idle, to: walk, conditions: [{parameter: Go, mode: maybe}]}",
       "controllers/t.yaml:11: unknown condition mode \"maybe\" (one of: if, ifNot, greater, less, equals, notEqual)"},
      {11, "      - {from: idle, to: walk}", "controllers/t.yaml:11: a transition without conditions needs an exitTime"},
      {11, "      - {from: idle, to: walk, exitTime: soon}",
       "controllers/t.yaml:11: \"exitTime\" must be a number, found \"soon\""},
      {8, "      - {name: idle, clip: idel}", "controllers/t.yaml:8: state \"idle\" names unknown clip \"idel\""},
      {8, "      - {name: idle, clip: idle, sped: 2}",
       "controllers/t.yaml:8: unknown field \"sped\" in a state (one of: name, clip, speed, behaviours)"},
      {9, "      - {name: walk, behaviours: [{type: Sparkle}]}",
       "controllers/t.yaml:9: unknown state behaviour type \"Sparkle\""},
      {9, "      - {name: walk, behaviours: [{type: JournalState, colour: 1}]}",
       "controllers/t.yaml:9: state behaviour JournalState has no field \"colour\""},
      {9, "      - {name: walk, behaviours: [{type: JournalState, count: lots}]}",
       "controllers/t.yaml:9: expected a whole number, found \"lots\""},
      {9, "      - {name: idle}", "controllers/t.yaml:9: state \"idle\" is declared twice in the layer"},
      {4, "  - {name: idle, length: 0}", "controllers/t.yaml:4: a clip's length must be greater than 0"},
      {4, "  - {name: idle, length: 1e-30, loop: true}",
       "controllers/t.yaml:4: a clip's length must lie within 0.001 to 1000000 seconds"},
      {8, "      - {name: idle, clip: idle, speed: 1e30}", "controllers/t.yaml:8: a state's speed must lie within -1000 to 1000"},
      {4, "  - {name: idle, length: 1, events: [{time: 2, call: Ping}]}",
       "controllers/t.yaml:4: an event's time must lie within the clip (0 to its length)"},
      {2, "  - {name: Go, type: string}",
       "controllers/t.yaml:2: unknown parameter type \"string\" (one of: bool, trigger, float, int)"},
      {6, "  - default: sleep", "controllers/t.yaml:6: default state \"sleep\" is not a state of the layer"},
      {5, "layer:", "controllers/t.yaml:5: unknown field \"layer\" in a controller (one of: parameters, clips, layers)"},
      {4, "  - {name: idle, length: 1", "controllers/t.yaml:6: not valid YAML: illegal block entry"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Declared inside the loop so that a case which sets no message is compared with an empty
    // string, not with the text left by the case before.
    std::string error;
    EXPECT_EQ(nullptr, AnimatorController::Parse(With(c.line, c.text), "controllers/t.yaml", error));
    EXPECT_EQ(c.error, error);
  }
}

// Compares addresses rather than contents, since two separate reads of the same file would also
// have equal contents.
TEST(ControllerLoad, LoadCachesPerFile) {
  ControllerRef a = CreatureController();
  ControllerRef b = CreatureController();
  EXPECT_EQ(a.get(), b.get());
  std::string error;
  // The first path is the one opened on disk; the second is the name the message starts with, as
  // the expected text below shows.
  EXPECT_EQ(nullptr, AnimatorController::Load(AnimFixture() + "/assets/controllers/none.yaml", "controllers/none.yaml",
                                              error));
  EXPECT_EQ("controllers/none.yaml: cannot be read", error);
}

TEST(ControllerLoad, SceneWithABrokenControllerFailsToLoadAndCheckListsIt) {
  RegisterStateBehaviour<JournalState>("JournalState");
  std::ostringstream out;
  EXPECT_EQ(1, CheckScenes(AnimFixture(), AnimFixture() + "/assets", out, ProbeRegistry()));
  EXPECT_EQ(AnimFixture() + "/Anim/BrokenController.yaml:5: object \"Bee\": Animator.controller: controller "
                            "controllers/broken.yaml:8: transition to unknown state \"fly\"\n"
                            "2 scenes checked, 1 problem\n",
            out.str());

  // A good scene is loaded first so that the failed load has something to leave in place; without
  // it the last check could not tell a kept scene from none at all.
  TestWorld t{ProbeRegistry(), AnimOptions()};
  ASSERT_TRUE(t.Load("Creature"));
  EXPECT_FALSE(t.Load("BrokenController"));
  EXPECT_EQ("Creature", t.ActiveScene()) << "the scene before stays";
}

// Sets the parameter before a single step and expects the new state straight after it, which shows
// that stepping the world advances its animators without a call from the test. The Creature scene
// must keep objects named Bee and Plain, each with an Animator. Plain has no layers and goes
// through the same step.
TEST(ControllerLoad, SceneAnimatorsRunInTheAnimationPhase) {
  RegisterStateBehaviour<JournalState>("JournalState");
  TestWorld t{ProbeRegistry(), AnimOptions()};
  ASSERT_TRUE(t.Load("Creature"));
  auto* bee = t.world.Find("Bee")->GetComponent<Animator>();
  auto* plain = t.world.Find("Plain")->GetComponent<Animator>();
  bee->SetBool("Go", true);
  t.Step();
  EXPECT_EQ("walk", bee->CurrentStateName(0));
  EXPECT_EQ(0, plain->layerCount());
}

// The packed form a look at the transitions compares with holds exactly when the condition
// does, at either side of its value, on it, and for values that compare with nothing.
TEST(ControllerLoad, PackedConditionsHoldAsTheirModes) {
  // Not-a-number is used both as a condition's value and as the input, because ordinary
  // comparisons treat it apart: v > nan is false and v != nan is true for every v, nan itself
  // included.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    ConditionMode mode;
    float value;
    // The plain comparison that the packed check must agree with. It is a std::function because
    // two of the lambdas capture nan, which a bare function pointer could not hold.
    std::function<bool(float)> holds;
  } cases[] = {
      {ConditionMode::If, 0, [](float v) { return v != 0; }},
      {ConditionMode::IfNot, 0, [](float v) { return v == 0; }},
      {ConditionMode::Greater, 2, [](float v) { return v > 2; }},
      {ConditionMode::Less, 2, [](float v) { return v < 2; }},
      {ConditionMode::Equals, 2, [](float v) { return v == 2; }},
      {ConditionMode::NotEqual, 2, [](float v) { return v != 2; }},
      {ConditionMode::Greater, nan, [nan](float v) { return v > nan; }},
      {ConditionMode::NotEqual, nan, [nan](float v) { return v != nan; }},
  };
  for (const Case& c : cases) {
    // Only mode and value are set; the number to test is passed to Holds directly, so no parameter
    // has to be looked up.
    AnimatorCondition condition;
    condition.mode = c.mode;
    condition.value = c.value;
    ConditionCheck check = ConditionCheck::Of(condition);
    // Eight inputs against eight conditions. For Greater with 2, the inputs 3 and inf hold, while
    // 2 itself, everything below it and nan do not. For NotEqual with 2, nan does hold, so a
    // packed form that simply rejected nan would fail here.
    for (float v : {-inf, -1.0f, 0.0f, 1.0f, 2.0f, 3.0f, inf, nan})
      EXPECT_EQ(c.holds(v), check.Holds(v)) << static_cast<int>(c.mode) << " " << c.value << " at " << v;
  }
}

}  // namespace
}  // namespace gemar::testing
