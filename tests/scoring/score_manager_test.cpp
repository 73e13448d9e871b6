// The score and lives operations of ScoreManager: points, texts, feedback
// colours and sounds, the clearing of the feedback, the material colour, the
// hint on the first penalty, the start of a game and the keys that leave it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "games/scoring/hint.h"
#include "platform/render/renderer.h"
#include "tests/scoring/scoring_world.h"

namespace gemar::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Builds a small scene around one ScoreManager per test, calls its operations directly and reads
// the outcome from the texts, the shared score, the result flags and the recorded sounds, logs and
// scene loads. Fields of the manager are set between building the rig and the first Step, because
// that step starts the manager, which by default clears the points. Delayed effects, such as
// emptied feedback or the result scene, are checked by letting world time pass to just before or
// just after they are due. The score and result flags are static, so a value a test plants has to
// come after the world's constructor, which resets them.
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlack{0, 0, 0, 1};  // a Text's own colour

// One operation and the state expected right after it. The colours of the added and removed texts
// count only in rows that expect such a text; the colour of the lives text is compared in all
// rows.
struct OperationCase {
  const char* name;
  std::function<void(ScoreManager&)> op;
  int score;                 // after the operation, from 10 points
  const char* addedText;     // "" when left alone (emptied at start)
  Color addedColor;
  int livesCount;            // after the operation, from 3 lives
  const char* livesText;     // "" when left alone
  Color livesColor;
  const char* removedText;
  Color removedColor;
  // The clip that must be the one sound played; nullptr means that no sound may play.
  const char* sound;
};

// The plain forms move the score by 1 and leave the feedback text empty, the valued forms also
// show the amount. The sign in front belongs to the operation, not to the number: adding -2 to 10
// gives 8, yet shows "+-2" in green with the "up" sound.
const OperationCase kOperations[] = {
    {"IncreaseScore", [](ScoreManager& m) { m.IncreaseScore(); }, 11, "", kBlack, 3, "", kBlack, "", kBlack, "up"},
    {"IncreaseScoreBy5", [](ScoreManager& m) { m.IncreaseScore(5); }, 15, "+5", kGreen, 3, "", kBlack, "", kBlack, "up"},
    {"IncreaseScoreByMinus2", [](ScoreManager& m) { m.IncreaseScore(-2); }, 8, "+-2", kGreen, 3, "", kBlack, "", kBlack,
     "up"},
    {"DecreaseScore", [](ScoreManager& m) { m.DecreaseScore(); }, 9, "", kBlack, 3, "", kBlack, "", kBlack, "down"},
    {"DecreaseScoreBy4", [](ScoreManager& m) { m.DecreaseScore(4); }, 6, "-4", kRed, 3, "", kBlack, "", kBlack, "down"},
    // No lower bound: points go below zero.
    {"DecreaseScoreBy25", [](ScoreManager& m) { m.DecreaseScore(25); }, -15, "-25", kRed, 3, "", kBlack, "", kBlack,
     "down"},
    {"AddLive2", [](ScoreManager& m) { m.AddLive(2); }, 10, "", kBlack, 5, "5", kGreen, "+2", kGreen, "up"},
    {"LostLive", [](ScoreManager& m) { m.LostLive(); }, 10, "", kBlack, 2, "2", kBlack, "-1", kRed, "down"},
    {"ResetScore", [](ScoreManager& m) { m.ResetScore(); }, 0, "", kBlack, 3, "", kBlack, "", kBlack, nullptr},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures instead
// of raw bytes.
void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.name; }

class Operations : public ::testing::TestWithParam<OperationCase> {};

TEST_P(Operations, ChangePointsOrLivesWithTheirFeedbackAndSound) {
  const OperationCase& c = GetParam();
  ScoringWorld w;
  w.Open();
  // Set after the world is built, since its constructor puts the score back to 0.
  ScoreManager::score = 10;
  GameRig g = GameRig::Make(w);
  // With reset left on, the start in the next step would clear the 10 points.
  g.manager->reset = false;
  w.Step();
  c.op(*g.manager);

  EXPECT_EQ(ScoreManager::score, c.score);
  // Skips the text comparison for ResetScore, the one row that ends at 0 points.
  if (c.score != 0) {
    EXPECT_EQ(g.score->text, std::to_string(c.score)) << "the score text follows every change";
  }
  EXPECT_EQ(g.added->text, c.addedText);
  if (*c.addedText) ExpectColor(g.added->color, c.addedColor);
  EXPECT_EQ(g.manager->livesCount, c.livesCount);
  EXPECT_EQ(g.lives->text, c.livesText);
  ExpectColor(g.lives->color, c.livesColor);
  EXPECT_EQ(g.removed->text, c.removedText);
  if (*c.removedText) ExpectColor(g.removed->color, c.removedColor);
  if (c.sound) EXPECT_THAT(w.Texts("sound", "clip"), ElementsAre(c.sound));
  else EXPECT_EQ(w.Count("sound"), 0);
  EXPECT_THAT(w.Logs(), IsEmpty());

  // Every shown change is cleared 2 s later.
  w.Wait(ScoreManager::kFeedbackSeconds + 0.05f);
  EXPECT_EQ(g.added->text, "");
  EXPECT_EQ(g.removed->text, "");
  // LostLive goes from 3 lives to 2, so although the wait is longer than the delay of a lost game,
  // no result scene may have opened.
  EXPECT_EQ(w.ActiveScene(), "Game");
}

// The row names become part of the test names, so they have to be unique and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ScoreManager, Operations, ::testing::ValuesIn(kOperations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScoreManagerFeedback, PendingClearingsAreNotMergedSoTheFirstClearsALaterText) {
  ScoringWorld w;
  w.Open();
  GameRig g = GameRig::Make(w);
  w.Step();
  g.manager->IncreaseScore(5);
  w.Wait(1);
  g.manager->IncreaseScore(5);
  EXPECT_EQ(g.added->text, "+5");
  // Now 1.95 s after the first change, just before its clearing is due.
  w.Wait(0.95f);
  EXPECT_EQ(g.added->text, "+5");
  // Now 2.05 s after the first change but only 1.05 s after the second, whose own clearing is
  // still pending.
  w.Wait(0.1f);
  EXPECT_EQ(g.added->text, "") << "emptied 2 s after the first change, 1 s after the second";
  EXPECT_EQ(ScoreManager::score, 10);
}

TEST(ScoreManagerFeedback, AddedLivesTurnTheLivesTextGreenAndALossLeavesItGreen) {
  ScoringWorld w;
  w.Open();
  GameRig g = GameRig::Make(w);
  w.Step();
  g.manager->AddLive(2);
  EXPECT_EQ(g.removed->text, "+2");
  g.manager->LostLive();
  EXPECT_EQ(g.lives->text, "4");
  // A loss does not touch the colour of the lives text, so the green from AddLive stays; without
  // an earlier gain the same text stays black, as in the LostLive row above. The count is 3 + 2 -
  // 1 = 4.
  ExpectColor(g.lives->color, kGreen);
  EXPECT_EQ(g.removed->text, "-1");
  ExpectColor(g.removed->color, kRed);
}

TEST(ScoreManagerFeedback, WithoutOptionalTextsAndSoundsOnlyTheCountsChange) {
  ScoringWorld w;
  w.Open();
  Text* score = w.MakeText("Score");
  Text* lives = w.MakeText("Lives");
  auto* m = w.Add<ScoreManager>(w.Make("Game"));
  m->scoreText = score;
  m->livesText = lives;
  m->livesCount = 2;
  w.Step();
  m->IncreaseScore(3);
  m->DecreaseScore(1);
  m->AddLive(1);
  m->LostLive();
  // Called directly because one works on the feedback text and the other on the object material,
  // and neither is set here.
  m->ResetAddedTime();
  m->UpdateColor();
  // Longer than the 2 s feedback delay, so a clearing that is still pending also runs without its
  // texts.
  w.Wait(2.5f);
  // Points go 0 + 3 - 1 = 2 and lives go 2 + 1 - 1 = 2.
  EXPECT_EQ(score->text, "2");
  EXPECT_EQ(lives->text, "2");
  EXPECT_EQ(w.Count("sound"), 0);
  EXPECT_THAT(w.Logs(), IsEmpty());
}

TEST(ScoreManagerLives, TheLastLifeEndsTheGameOneSecondLater) {
  ScoringWorld w;
  w.Open();
  GameRig g = GameRig::Make(w, 1);
  w.Step();
  // Both values are planted after the start, which would otherwise clear them; win is true so that
  // the check below proves the loss turns it off.
  ScoreManager::score = 4;
  ScoreScreen::win = true;
  g.manager->LostLive();
  EXPECT_EQ(g.lives->text, "0");
  EXPECT_FALSE(ScoreScreen::win);
  EXPECT_TRUE(ScoreScreen::lostLives);
  double after = w.RunUntilSceneChanges();
  EXPECT_EQ(w.ActivePath(), kResult);
  EXPECT_NEAR(after, ScoreManager::kLostGameSeconds, 2 * TestWorld::kFrame);
  EXPECT_EQ(ScoreScreen::score, 4);
  EXPECT_EQ(ScoreScreen::referencedScene, "Game");
}

// Starting from 0 lives, the losses lead to -1 and -2 and never land on 0, so the game goes on. A
// test for "zero or less" in place of the step from 1 to 0 would end it here.
TEST(ScoreManagerLives, OnlyTheStepOntoZeroEndsTheGame) {
  ScoringWorld w;
  w.Open();
  GameRig g = GameRig::Make(w, 0);
  w.Step();
  g.manager->LostLive();
  EXPECT_EQ(g.lives->text, "-1");
  g.manager->LostLive();
  EXPECT_EQ(g.lives->text, "-2");
  // Longer than the one-second delay of a lost game, so a result scene that had been scheduled
  // would be open by now.
  w.Wait(1.5f);
  EXPECT_EQ(w.ActivePath(), kGame) << "a count already below zero goes on";
  EXPECT_FALSE(ScoreScreen::lostLives);
}

TEST(ScoreManagerHint, ShownOnceForTwoSecondsOnTheFirstValuedDecrease) {
  ScoringWorld w;
  w.Open();
  GameRig g = GameRig::Make(w);
  Text* tip = w.MakeText("Tip", "Leave the rocks alone");
  auto* hint = w.Add<Hint>(&tip->gameObject());
  hint->hintText = tip;
  g.manager->hint = hint;
  w.Step();
  EXPECT_FALSE(tip->enabled()) << "hidden when the game starts";
  // The test never sets this link; it is filled in while the scene starts.
  EXPECT_EQ(hint->scoreManager.get(), g.manager);

  g.manager->DecreaseScore();
  EXPECT_FALSE(tip->enabled()) << "a decrease without a value shows no hint";
  g.manager->IncreaseScore(2);
  EXPECT_FALSE(tip->enabled());

  g.manager->DecreaseScore(1);
  EXPECT_TRUE(tip->enabled());
  // Checks both sides of the limit: still shown after 1.9 s, hidden after 2.05 s.
  w.Wait(Hint::kShownSeconds - 0.1f);
  EXPECT_TRUE(tip->enabled());
  w.Wait(0.15f);
  EXPECT_FALSE(tip->enabled());

  // The hint has already been hidden again, so only its record of having been shown can keep it
  // from coming back.
  g.manager->DecreaseScore(1);
  EXPECT_FALSE(tip->enabled()) << "at most once per scene load";
  EXPECT_TRUE(hint->hintShown);
}

struct ColorCase {
  int score;
  bool changes;
};

class UpdateColor : public ::testing::TestWithParam<ColorCase> {};

TEST_P(UpdateColor, FollowsMultiplesOfThree) {
  ScoringWorld w;
  w.Open();
  GameRig g = GameRig::Make(w);
  auto* gem = w.Add<MeshRenderer>(w.Make("Gem"));
  // A grey that is neither white nor nextColor, so the white checked after the first step can only
  // come from the start.
  gem->material.color = {0.2f, 0.2f, 0.2f, 1};
  g.manager->objectMaterial = gem;
  g.manager->nextColor = {0.1f, 0.5f, 0.9f, 1};
  w.Step();
  ExpectColor(gem->material.color, Color(1, 1, 1, 1));  // white when the game starts
  // Written directly, so that UpdateColor is the only operation that can change the colour.
  ScoreManager::score = GetParam().score;
  g.manager->UpdateColor();
  ExpectColor(gem->material.color, GetParam().changes ? Color(0.1f, 0.5f, 0.9f, 1) : Color(1, 1, 1, 1));
}

// 0 and negative multiples count as well: 0 and -3 switch to nextColor, while -4 leaves the
// material white.
INSTANTIATE_TEST_SUITE_P(Scores, UpdateColor,
                         ::testing::Values(ColorCase{0, true}, ColorCase{1, false}, ColorCase{2, false},
                                           ColorCase{3, true}, ColorCase{-3, true}, ColorCase{-4, false}));

TEST(ScoreManagerStart, ResetClearsPointsAndResultFlags) {
  ScoringWorld w;
  w.Open();
  // Leftovers of an earlier game, planted before the manager starts so that its reset has
  // something to clear.
  ScoreManager::score = 7;
  ScoreScreen::win = ScoreScreen::lostLives = true;
  GameRig g = GameRig::Make(w);
  w.Step();
  EXPECT_EQ(ScoreManager::score, 0);
  EXPECT_EQ(g.score->text, "0");
  EXPECT_EQ(g.added->text, "") << "the feedback text starts empty";
  EXPECT_FALSE(ScoreScreen::win);
  EXPECT_FALSE(ScoreScreen::lostLives);
}

TEST(ScoreManagerStart, WithoutResetTheCarriedOverPointsShow) {
  ScoringWorld w;
  w.Open();
  ScoreManager::score = 7;
  GameRig g = GameRig::Make(w);
  g.manager->reset = false;
  w.Step();
  EXPECT_EQ(ScoreManager::score, 7);
  EXPECT_EQ(g.score->text, "7");
}

TEST(ScoreManagerStart, ThePointsSurviveASceneLoad) {
  ScoringWorld w;
  w.Open();
  GameRig g = GameRig::Make(w);
  w.Step();
  g.manager->IncreaseScore(6);
  g.manager->LoadScoreScene();
  w.Step();
  EXPECT_EQ(w.ActivePath(), kResult);
  EXPECT_EQ(ScoreManager::score, 6);
  EXPECT_EQ(ScoreScreen::score, 6);
}

class LeaveKeys : public ::testing::TestWithParam<KeyCode> {};

TEST_P(LeaveKeys, GoToBuildIndexZeroAtOnce) {
  ScoringWorld w;
  w.Open();
  GameRig::Make(w);
  w.Step();
  w.world.input().QueueKey(GetParam(), true);
  w.Step();
  w.Step();
  EXPECT_EQ(w.world.scenes().GetActiveScene().buildIndex, 0);
  // Open accounts for one load and the key for the other; a detour through the result scene would
  // make three.
  EXPECT_EQ(w.Count("scene"), 2) << "no result scene on the way";
}

INSTANTIATE_TEST_SUITE_P(Keys, LeaveKeys, ::testing::Values(KeyCode::Escape, KeyCode::F1));

TEST(ScoreManagerMissingRefs, UnsetScoreAndLivesTextsAreLoggedOnceEachAndTheGameGoesOn) {
  ScoringWorld w;
  w.Open();
  auto* m = w.Add<ScoreManager>(w.Make("Game"));
  m->livesCount = 1;
  w.Step();
  m->IncreaseScore(2);
  m->IncreaseScore();
  m->AddLive(1);
  m->LostLive();
  m->LostLive();
  // Points: 2 + 1 = 3. Lives go 1 + 1 - 1 - 1 = 0, so the second loss is the one that ends the
  // game. Several of these calls need the same unset text, yet each missing text is logged just
  // once.
  EXPECT_EQ(ScoreManager::score, 3);
  EXPECT_THAT(w.Logs(), ElementsAre("ScoreManager on \"Game\": scoreText is not set",
                                    "ScoreManager on \"Game\": livesText is not set"));
  w.RunUntilSceneChanges();
  EXPECT_EQ(w.ActivePath(), kResult) << "the last life still ends the game";
}

}  // namespace
}  // namespace gemar::testing
