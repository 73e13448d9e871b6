// The app's own scenes: they check clean, and a child can reach every scene of
// the build list by clicking from the home hub.
#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <set>
#include <sstream>

#include "app/lib/checker.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "tests/support/test_world.h"

namespace gemar {
namespace {

using testing::RepoOptions;
using testing::TestWorld;

TEST(Catalogue, AppScenesCheckClean) {
  std::ostringstream out;
  EXPECT_EQ(0, CheckScenes(std::string(GEMAR_SOURCE_DIR) + "/scenes", std::string(GEMAR_SOURCE_DIR) + "/assets", out))
      << out.str();
}

TEST(Catalogue, StartsAtTheHomeHub) {
  TestWorld t;
  std::string error;
  ASSERT_TRUE(t.world.scenes().ReadBuildList(error)) << error;
  EXPECT_EQ("Scenes/GlobalHome/00 - Home 1", t.world.scenes().buildList().at(0));
}

// The buttons of the active scene that a tap at their centre reaches.
std::vector<std::string> ClickableButtons(World& world) {
  std::vector<std::string> out;
  for (Button* b : world.FindObjectsOfType<Button>()) {
    auto centre = world.ui().ScreenCenterOf(b->gameObject());
    if (centre && world.ui().ButtonAt(*centre) == b) out.push_back(b->gameObject().Path());
  }
  return out;
}

TEST(Catalogue, EverySceneIsReachableByClickingFromHome) {
  TestWorld t;
  std::string error;
  ASSERT_TRUE(t.world.scenes().ReadBuildList(error)) << error;
  const auto& list = t.world.scenes().buildList();
  std::map<int, std::string> howReached = {{0, "start"}};
  std::queue<int> todo;
  todo.push(0);
  while (!todo.empty()) {
    int from = todo.front();
    todo.pop();
    ASSERT_TRUE(t.world.scenes().LoadNow(from)) << list[static_cast<size_t>(from)];
    t.Step();
    for (const std::string& path : ClickableButtons(t.world)) {
      // Each button from a fresh copy of the scene, so one click cannot disturb the next.
      ASSERT_TRUE(t.world.scenes().LoadNow(from));
      t.Step();
      GameObject* obj = t.world.Find(path);
      ASSERT_NE(nullptr, obj) << path;
      t.Tap(*t.world.ui().ScreenCenterOf(*obj));
      t.Step(4);  // background loads land a few frames later
      int to = t.world.scenes().GetActiveScene().buildIndex;
      if (to >= 0 && !howReached.count(to)) {
        howReached[to] = list[static_cast<size_t>(from)] + " / " + path;
        todo.push(to);
      }
    }
  }
  std::vector<std::string> unreached;
  for (size_t i = 0; i < list.size(); ++i)
    if (!howReached.count(static_cast<int>(i))) unreached.push_back(list[i]);
  EXPECT_TRUE(unreached.empty()) << "not reachable by clicking: " << ::testing::PrintToString(unreached);
}

}  // namespace
}  // namespace gemar
