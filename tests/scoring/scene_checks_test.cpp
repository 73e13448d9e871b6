// What `gemar check` reports about the scoring behaviours: the references they
// need and the scene left unset, including the ones that depend on the rest
// of the scene (a ScoreManager to hand the game to, lives in use).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/lib/checker.h"
#include "tests/scoring/scoring_world.h"

namespace gemar::testing {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs the scene checker over a directory of fixture scenes, together with the repository's
// assets, and hands back its report as one string. The first test searches that string for the
// lines that must be there and the ones that must not. The second needs no report: it looks up the
// two forms of one operation in the behaviour's type information and calls them through it.
std::string CheckFixture() {
  std::ostringstream out;
  CheckScenes(std::string(GEMAR_SOURCE_DIR) + "/tests/fixtures/scoring/checks", std::string(GEMAR_SOURCE_DIR) + "/assets",
              out);
  return out.str();
}

TEST(ScoringSceneChecks, ReportEveryUnsetReferenceAndNothingElse) {
  std::string report = CheckFixture();
  EXPECT_THAT(report, Not(HasSubstr("CleanGame"))) << report;
  EXPECT_THAT(report, HasSubstr("TimerAlone.yaml: object \"Clock\": Timer: the scene has no ScoreManager"));
  EXPECT_THAT(report, HasSubstr("TimerAlone.yaml: object \"Silent\": Timer: its object has no Text"));
  EXPECT_THAT(report, Not(HasSubstr("\"Silent\": Timer: the scene has no ScoreManager")))
      << "a next-scene clock needs no ScoreManager";
  EXPECT_THAT(report, HasSubstr("WinAlone.yaml: object \"Win\": ScoreWin: timer is not set, and timerOnly needs it"));
  EXPECT_THAT(report, HasSubstr("WinAlone.yaml: object \"Win\": ScoreWin: the scene has no ScoreManager"));
  EXPECT_THAT(report, HasSubstr("NoTexts.yaml: object \"Game\": ScoreManager.scoreText: required field is not set"));
  EXPECT_THAT(report, HasSubstr("NoTexts.yaml: object \"Game\": ScoreManager: livesText is not set"));
  EXPECT_THAT(report, HasSubstr("LivesButton.yaml: object \"Game\": ScoreManager: livesText is not set"));
  // The seven problems expected above add up to this total, so an extra report fails here although
  // the substring searches would let it through.
  EXPECT_THAT(report, HasSubstr("5 scenes checked, 7 problems"));
}

TEST(ScoreManagerOverloads, AValuedCallReachesTheValuedForm) {
  ScoringWorld w;
  w.Open();
  GameRig g = GameRig::Make(w);
  w.Step();
  const OpInfo* plain = g.manager->type().FindOp("IncreaseScore", false);
  // The flag selects the form that takes a value; the name alone would be ambiguous.
  const OpInfo* valued = g.manager->type().FindOp("IncreaseScore", true);
  ASSERT_NE(plain, valued);
  valued->call(*g.manager, Value(4));
  EXPECT_EQ(g.added->text, "+4");
  plain->call(*g.manager, {});
  // 0 points at start, 4 from the valued form and 1 from the plain one.
  EXPECT_EQ(ScoreManager::score, 5);
  EXPECT_EQ(g.added->text, "+4") << "the plain form leaves the feedback alone";
}

}  // namespace
}  // namespace gemar::testing
