// The start scene of `gemar play`: a build index, a path or a name; anything
// else is refused with a message that says what was wrong.
#include <gtest/gtest.h>

#include "app/player/scene_arg.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

TEST(PlayStartScene, IndexPathOrName) {
  TestWorld t;
  std::string error;
  ASSERT_TRUE(t.world.scenes().ReadBuildList(error)) << error;
  const SceneManager& scenes = t.world.scenes();
  int last = scenes.sceneCountInBuildSettings() - 1;
  struct Case {
    std::string arg;
    int index;
    std::string message;
  };
  const Case cases[] = {
      {"0", 0, ""},
      {std::to_string(last), last, ""},
      {"Scenes/GlobalHome/03 - GamesHomeNew", scenes.IndexOf("Scenes/GlobalHome/03 - GamesHomeNew"), ""},
      {"03 - GamesHomeNew", scenes.IndexOf("Scenes/GlobalHome/03 - GamesHomeNew"), ""},
      {std::to_string(last + 1), -1, "no scene at build index"},
      {"99999999999999999999", -1, "no scene at build index"},
      {"No Such Scene", -1, "\"No Such Scene\" is not a scene of the build list"},
      {"-1", -1, "is not a scene of the build list"},
  };
  for (const Case& c : cases) {
    error.clear();
    EXPECT_EQ(c.index, ResolveStartScene(scenes, c.arg, error)) << c.arg;
    if (c.message.empty()) EXPECT_EQ("", error) << c.arg;
    else EXPECT_NE(std::string::npos, error.find(c.message)) << c.arg << ": " << error;
  }
}

}  // namespace
}  // namespace gemar::testing
