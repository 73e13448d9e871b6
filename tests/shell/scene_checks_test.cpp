// The scene-check rules of the navigation behaviours: NavPaths targets that
// name no scene, unset next/back buttons, and next/back controls whose
// build-list neighbour does not exist.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "platform/ui/button.h"
#include "shell/nav_paths.h"
#include "shell/next_back_controls.h"
#include "tests/shell/shell_world.h"

namespace gemar::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class FakeCheck : public CheckContext {
 public:
  FakeCheck(int index, int count) : index_(index), count_(count) {}
  void Problem(const Component& at, const std::string& message) override { problems.push_back(message); }
  bool SceneExists(const std::string& pathOrName) const override { return scenes.count(pathOrName) > 0; }
  int BuildIndex() const override { return index_; }
  int BuildCount() const override { return count_; }

  std::set<std::string> scenes;
  std::vector<std::string> problems;

 private:
  int index_, count_;
};

constexpr const char* kNoPrevious = "backBtn: build-list neighbour at index -1 cannot be reached";
constexpr const char* kNoNext = "nextBtn: build-list neighbour at index 5 cannot be reached";

std::vector<std::string> Check(const Component& c, int index, int count) {
  FakeCheck ctx(index, count);
  c.type().RunChecks(c, ctx);
  return ctx.problems;
}

TEST(SceneChecks, NavPathsReportsOnlySetPathsThatNameNoScene) {
  ShellWorld w;
  auto* paths = w.Add<NavPaths>(w.Make("Bar"));
  paths->scenePathOne = "Scenes/GlobalHome/00 - Home 1";
  paths->scenePathThree = "Scenes/GlobalHome/00 - Hom 1";
  FakeCheck ctx(0, 1);
  ctx.scenes = {"Scenes/GlobalHome/00 - Home 1"};
  paths->type().RunChecks(*paths, ctx);
  ASSERT_EQ(ctx.problems.size(), 1u);
  EXPECT_THAT(ctx.problems[0], HasSubstr("scenePathThree"));
  EXPECT_THAT(ctx.problems[0], HasSubstr("\"Scenes/GlobalHome/00 - Hom 1\""));
}

TEST(SceneChecks, NextBackButtonsThatMustBeSet) {
  ShellWorld w;
  const std::pair<const char*, const char*> required[] = {
      {"LoadNextSceneScript", "nextBtn"}, {"LoadNextSceneScript", "backBtn"},
      {"LoadLastScene", "backBtn"},       {"LevelChanger", "nextBtn"}};
  for (auto [type, field] : required) EXPECT_TRUE(w.world.registry().Find(type)->FindField(field)->required) << type;
  EXPECT_FALSE(w.world.registry().Find("LevelChanger")->FindField("backBtn")->required)
      << "a first page may have no back button";
}

TEST(SceneChecks, NextOrBackWithoutABuildListNeighbourIsReported) {
  ShellWorld w;
  Button* next = w.Add<Button>(w.Make("Next"));
  Button* back = w.Add<Button>(w.Make("Back"));
  auto* pager = w.Add<LoadNextSceneScript>(w.Make("Pager"));
  pager->nextBtn = next;
  pager->backBtn = back;
  auto* last = w.Add<LoadLastScene>(w.Make("Last"));
  last->backBtn = back;
  auto* changer = w.Add<LevelChanger>(w.Make("Changer"));
  changer->nextBtn = next;

  // Middle of the list: every neighbour exists.
  EXPECT_THAT(Check(*pager, 2, 5), IsEmpty());
  EXPECT_THAT(Check(*last, 2, 5), IsEmpty());
  EXPECT_THAT(Check(*changer, 2, 5), IsEmpty());
  // Index 0: the back controls cannot go back; LevelChanger has none.
  EXPECT_THAT(Check(*pager, 0, 5), ElementsAre(HasSubstr(kNoPrevious)));
  EXPECT_THAT(Check(*last, 0, 5), ElementsAre(HasSubstr(kNoPrevious)));
  EXPECT_THAT(Check(*changer, 0, 5), IsEmpty());
  // The last scene: next controls cannot go on.
  EXPECT_THAT(Check(*pager, 4, 5), ElementsAre(HasSubstr(kNoNext)));
  EXPECT_THAT(Check(*changer, 4, 5), ElementsAre(HasSubstr(kNoNext)));
  EXPECT_THAT(Check(*last, 4, 5), IsEmpty());
  // A LevelChanger with a back button at index 0 is reported too.
  changer->backBtn = back;
  EXPECT_THAT(Check(*changer, 0, 5), ElementsAre(HasSubstr("backBtn")));
  // A scene outside the build list has no neighbours to judge.
  EXPECT_THAT(Check(*pager, -1, 5), IsEmpty());
}

}  // namespace
}  // namespace gemar::testing
