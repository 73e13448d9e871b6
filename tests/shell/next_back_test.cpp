// Build-index navigation: next and previous, the start-time wiring of the
// next/back buttons, level selection and the scene-set paths of NavPaths.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "games/scoring/score_manager.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "shell/nav_paths.h"
#include "shell/next_back_controls.h"
#include "tests/shell/shell_world.h"

namespace gemar::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Checks navigation by position in the build list and by paths set in a scene. Tests open a scene
// in a ShellWorld, call an operation by name or press a button, step until a load would have
// completed, and compare the active scene and the number of "scene" events. That count includes
// the opening load, so 1 means nothing was loaded and 2 means one load. Behaviours connect their
// buttons when they start, so references must be set before the first step. The expected
// neighbours depend on the order of the fixture's build list.
constexpr const char* kMonarchInfo = "Scenes/Sensations/Monarch/00 - InfoMonarch";
// The end of the build list, where going forward has no target.
constexpr const char* kLastInList = "Scenes/Fixture/LastScene";

struct NeighbourCase {
  const char* type;
  const char* op;
  const char* start;
  const char* expected;  // nullptr: nothing is loaded
};

// The Monarch info scene lies between FlowHome and ARMonarch in the build list, so one start scene
// serves both directions. "Last" in these operation names means the previous scene, not the end of
// the list.
const NeighbourCase kNeighbours[] = {
    {"LoadNextSceneScript", "GoToNextLevel", kMonarchInfo, "Scenes/Sensations/Monarch/01 - ARMonarch"},
    {"LoadNextSceneScript", "GoToLastLevel", kMonarchInfo, "Scenes/Requests/01 - FlowHome"},
    {"LoadLastScene", "LastScene", kMonarchInfo, "Scenes/Requests/01 - FlowHome"},
    {"LevelChanger", "FadeToNextLevel", kMonarchInfo, "Scenes/Sensations/Monarch/01 - ARMonarch"},
    {"ARNav", "LastScene", kMonarchInfo, "Scenes/Requests/01 - FlowHome"},
    // Build index 0 has no previous scene and the last one no next: the scene stays.
    {"LoadNextSceneScript", "GoToLastLevel", kHome, nullptr},
    {"LoadLastScene", "LastScene", kHome, nullptr},
    {"ARNav", "LastScene", kHome, nullptr},
    {"LoadNextSceneScript", "GoToNextLevel", kLastInList, nullptr},
    {"LevelChanger", "FadeToNextLevel", kLastInList, nullptr},
};

void PrintTo(const NeighbourCase& c, std::ostream* os) { *os << c.type << "." << c.op << " in " << c.start; }

class NeighbourLoads : public ::testing::TestWithParam<NeighbourCase> {};

TEST_P(NeighbourLoads, LoadsTheBuildListNeighbourOrNothing) {
  const NeighbourCase& c = GetParam();
  ShellWorld w;
  w.Open(c.start);
  // Adds the behaviour by its type name, which lets one test body cover several classes.
  Component* nav = w.AddByName(c.type);
  ASSERT_NE(nav, nullptr);
  // Lets the new behaviour start before it is called.
  w.Step();
  CallOp(*nav, c.op);
  // Some of these operations may finish later than the next frame, and the rows that expect
  // nothing need the full wait to prove it.
  w.Step(SceneManager::kBackgroundFrames);
  if (c.expected) {
    EXPECT_EQ(w.ActivePath(), c.expected);
    EXPECT_EQ(w.Count("scene"), 2);
  } else {
    EXPECT_EQ(w.ActivePath(), c.start);
    EXPECT_EQ(w.Count("scene"), 1);
    // Going past either end is reported in the log and the current scene stays open.
    EXPECT_THAT(w.Logs(), Contains(HasSubstr("No scene at build index")));
  }
}

// The row index is part of the name because the same type and operation occur twice, once inside
// the list and once at its end. Without it the names would clash.
INSTANTIATE_TEST_SUITE_P(Controls, NeighbourLoads, ::testing::ValuesIn(kNeighbours), [](const auto& info) {
  return std::string(info.param.type) + "_" + info.param.op + "_" + std::to_string(info.index);
});

// One button press in a fixture scene and the scene it should lead to.
struct WiringCase {
  const char* scene;
  const char* button;
  const char* expected;
};

// Fixture order: ... Hub, NextBack, ChangerNoBack, LastScene.
const WiringCase kWiring[] = {
    {"Scenes/Fixture/NextBack", "Canvas/Next", "Scenes/Fixture/ChangerNoBack"},
    {"Scenes/Fixture/NextBack", "Canvas/Back", "Scenes/Fixture/Hub"},
    {"Scenes/Fixture/ChangerNoBack", "Canvas/Next", "Scenes/Fixture/LastScene"},
    {"Scenes/Fixture/LastScene", "Canvas/Back", "Scenes/Fixture/ChangerNoBack"},
};

void PrintTo(const WiringCase& c, std::ostream* os) { *os << c.button << " in " << c.scene; }

class StartWiring : public ::testing::TestWithParam<WiringCase> {};

TEST_P(StartWiring, AClickLoadsTheNeighbourOnce) {
  const WiringCase& c = GetParam();
  ShellWorld w;
  w.Open(c.scene);
  EXPECT_THAT(w.Logs(), IsEmpty()) << "the screen starts cleanly";
  // Presses the button itself rather than calling the behaviour, so the test fails if the start
  // did not connect them.
  w.world.Find(c.button)->GetComponent<Button>()->Press();
  w.Step();
  EXPECT_EQ(w.ActivePath(), c.expected);
  // A listener added twice would ask for two loads and raise this count.
  EXPECT_EQ(w.Count("scene"), 2) << "wired once: one click, one load";
}

INSTANTIATE_TEST_SUITE_P(Screens, StartWiring, ::testing::ValuesIn(kWiring));

// Without buttons there is nothing to connect; starting must neither log a complaint nor load a
// neighbour.
TEST(StartWiring, UnsetButtonsStartCleanlyAndLoadNothing) {
  for (const char* type : {"LoadNextSceneScript", "LoadLastScene", "LevelChanger"}) {
    ShellWorld w;
    // This scene has neighbours on both sides, so a wrong load would show up in the count.
    w.Open(kMonarchInfo);
    ASSERT_NE(w.AddByName(type), nullptr);
    w.Step(SceneManager::kBackgroundFrames);
    EXPECT_THAT(w.Logs(), IsEmpty()) << type;
    EXPECT_EQ(w.Count("scene"), 1) << type;
  }
}

TEST(StartWiring, LevelChangerWithoutBackButtonIgnoresBack) {
  ShellWorld w;
  w.Open("Scenes/Fixture/ChangerNoBack");
  // NextBack comes before this scene in the list, so staying here is due to the unset button and
  // not to the end of the list. The empty log confirms that no load was attempted.
  CallOp(*w.world.Find("Changer")->FindOpReceiver("FadeToLastLevel"), "FadeToLastLevel");
  w.Step(SceneManager::kBackgroundFrames);
  EXPECT_EQ(w.ActivePath(), "Scenes/Fixture/ChangerNoBack");
  EXPECT_THAT(w.Logs(), IsEmpty()) << "nothing is even asked for";
}

TEST(StartWiring, LevelChangerBackButtonLoadsThePreviousScene) {
  ShellWorld w;
  w.Open(kMonarchInfo);
  Button* next = w.Add<Button>(w.Make("Next"));
  Button* back = w.Add<Button>(w.Make("Back"));
  auto* changer = w.Add<LevelChanger>(w.Make("Changer"));
  // Both references are set before the step below, because the changer connects its buttons as it
  // starts.
  changer->nextBtn = next;
  changer->backBtn = back;
  w.Step();
  back->Press();
  w.Step();
  EXPECT_EQ(w.ActivePath(), "Scenes/Requests/01 - FlowHome");
}

TEST(StartWiring, AClickAfterTheBehaviourIsGoneLoadsNothing) {
  ShellWorld w;
  w.Open("Scenes/Fixture/NextBack");
  // Removes the behaviour but leaves its button in the scene. The press that follows must not
  // reach the destroyed object.
  w.world.DestroyImmediate(w.world.Find("Nav"));
  w.world.Find("Canvas/Next")->GetComponent<Button>()->Press();
  w.Step(SceneManager::kBackgroundFrames);
  EXPECT_EQ(w.ActivePath(), "Scenes/Fixture/NextBack");
  EXPECT_EQ(w.Count("scene"), 1);
}

class SelectLevelFrom : public ::testing::TestWithParam<const char*> {};

TEST_P(SelectLevelFrom, LoadsBuildIndexThree) {
  ShellWorld w;
  w.Open(GetParam());
  Component* levels = w.AddByName("LevelSelection");
  ASSERT_NE(levels, nullptr);
  w.Step();
  // Value{3} is the operation's argument, taken as a build index counted from 0.
  CallOp(*levels, "SelectLevel", Value{3});
  w.Step();
  EXPECT_EQ(w.ActiveIndex(), 3);
  EXPECT_EQ(w.ActivePath(), "Scenes/GlobalHome/03 - GamesHomeNew");
}

// Covers the first scene, the target itself, a scene in between and the last one, so the index is
// shown to be absolute and not relative to the current scene.
INSTANTIATE_TEST_SUITE_P(Anywhere, SelectLevelFrom,
                         ::testing::Values(kHome, "Scenes/GlobalHome/03 - GamesHomeNew", kMonarchInfo, kLastInList));

TEST(LevelSelection, ResetsTheSharedScoreWhenItsSceneStarts) {
  // The score is static and outlives the world, so the test gives it a known nonzero value first.
  ScoreManager::score = 42;
  ShellWorld w;
  // Load is used here because the score must be read before the scene's behaviours start; the step
  // after it runs them.
  ASSERT_TRUE(w.Load(kHub));
  EXPECT_EQ(ScoreManager::score, 42) << "reset at start, not at load";
  w.Step();
  EXPECT_EQ(ScoreManager::score, 0);
}

// One NavPaths operation and the full path it should reach; a target given as a bare scene name
// resolves to its full path too.
struct PathCase {
  const char* op;
  const char* expected;
};

// The fixture hub's NavPaths; the sixth target is a bare scene name.
const PathCase kPaths[] = {
    {"SceneOne", "Scenes/GlobalHome/01 - StoriesHome"}, {"SceneTwo", "Scenes/Earth/HomeEarth"},
    {"SceneThree", "Scenes/Paint/00 - HomePaint"},      {"SceneFour", "Scenes/Pong/02 - Medium"},
    {"SceneFive", "Scenes/Requests/FlowDance"},         {"SceneSix", "Scenes/Water/HomeWaterElectric"},
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.op; }

class NavPathsLoads : public ::testing::TestWithParam<PathCase> {};

TEST_P(NavPathsLoads, LoadsItsSceneSetPath) {
  ShellWorld w;
  w.Open(kHub);
  // The paths come from the fixture hub's "Paths" object, so changing them there means changing
  // the table as well.
  CallOp(*w.world.Find("Paths")->FindOpReceiver(GetParam().op), GetParam().op);
  w.Step();
  EXPECT_EQ(w.ActivePath(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(SixButtons, NavPathsLoads, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.op); });

TEST(NavPaths, UnsetOrUnknownPathLoadsNothing) {
  ShellWorld w;
  w.Open(kHub);
  // The first path stays unset and the second names a scene outside the build list. Both calls
  // must leave the hub open, and the unknown path is named in the log.
  auto* paths = w.Add<NavPaths>(w.Make("Bar"));
  paths->scenePathTwo = "Scenes/Nowhere/Missing";
  paths->SceneOne();
  paths->SceneTwo();
  w.Step(SceneManager::kBackgroundFrames);
  EXPECT_EQ(w.ActivePath(), kHub);
  EXPECT_EQ(w.Count("scene"), 1);
  EXPECT_THAT(w.Logs(), Contains(HasSubstr("\"Scenes/Nowhere/Missing\" is not in the build list")));
}

}  // namespace
}  // namespace gemar::testing
