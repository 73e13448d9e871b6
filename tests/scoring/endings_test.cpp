// How a game ends: who ends it (the win check in score and timer-only mode,
// the clock in both of its modes, the last life), which result values are
// written, which scene opens and after how long.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "games/scoring/score_win.h"
#include "games/scoring/timer.h"
#include "tests/scoring/scoring_world.h"

namespace gemar::testing {
namespace {

using ::testing::IsEmpty;

// A game scene built in code: the ScoreManager rig, a clock, a win check with
// a win effect and two objects it removes.
struct Game {
  GameRig rig;
  Timer* timer = nullptr;
  ScoreWin* win = nullptr;
  GameObject* effect = nullptr;
  Handle<GameObject> star;
  Handle<GameObject> rock;
};

Game MakeGame(ScoringWorld& w, bool withTimer, bool withWin) {
  Game g;
  g.rig = GameRig::Make(w);
  if (withTimer) {
    Text* clock = w.MakeText("Clock");
    g.timer = w.Add<Timer>(&clock->gameObject());
    g.timer->timer = 3;
  }
  if (withWin) {
    g.effect = w.Make("Sparkles");
    g.star = w.Make("Star");
    g.rock = w.Make("Rock");
    g.win = w.Add<ScoreWin>(w.Make("Win"));
    g.win->winScore = 2;
    g.win->winEffect = g.effect;
    g.win->disableObjects = {g.star, g.rock};
    g.win->timer = g.timer;
  }
  return g;
}

struct EndingCase {
  const char* name;
  bool withTimer, withWin;
  std::function<void(Game&)> setUp;    // before the game starts
  std::function<void(Game&)> play;     // in the first frame of the game
  const char* scene;                   // the scene that opens
  double after;                        // seconds from `play`, give or take the frames a load takes
  bool win, lostLives;                 // the result values then
  bool handedOver;                     // score and scene name written for the result screen
};

const EndingCase kEndings[] = {
    {"GoalScoreReached", false, true, [](Game&) {},
     [](Game& g) {
       g.rig.manager->IncreaseScore();
       g.rig.manager->IncreaseScore();
     },
     kResult, ScoreWin::kResultDelaySeconds, true, false, true},
    {"TimerOnlyClockBelowOneSecond", true, true, [](Game& g) { g.win->timerOnly = true; }, [](Game&) {}, kResult,
     2 + ScoreWin::kResultDelaySeconds, true, false, true},
    {"ClockAtZeroWithScoreNext", true, false, [](Game& g) { g.timer->nextScene = NextScene::Score; }, [](Game&) {},
     kResult, 3, false, false, true},
    {"ClockAtZeroWithNextScene", true, false, [](Game& g) { g.timer->nextScene = NextScene::Next; }, [](Game&) {},
     "Scenes/Game/AfterGame", 3, false, false, false},
    {"LastLifeLost", false, false, [](Game& g) { g.rig.manager->livesCount = 1; },
     [](Game& g) { g.rig.manager->LostLive(); }, kResult, ScoreManager::kLostGameSeconds, false, true, true},
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class Endings : public ::testing::TestWithParam<EndingCase> {};

TEST_P(Endings, OpenTheirSceneAfterTheirDelayWithTheirResultValues) {
  const EndingCase& c = GetParam();
  ScoringWorld w;
  w.Open();
  Game g = MakeGame(w, c.withTimer, c.withWin);
  c.setUp(g);
  w.Step();  // everything starts
  c.play(g);
  double after = w.RunUntilSceneChanges(15);

  EXPECT_EQ(w.ActivePath(), c.scene);
  EXPECT_NEAR(after, c.after, 3 * TestWorld::kFrame);
  EXPECT_EQ(ScoreScreen::win, c.win);
  EXPECT_EQ(ScoreScreen::lostLives, c.lostLives);
  if (c.handedOver) {
    EXPECT_EQ(ScoreScreen::score, ScoreManager::score);
    EXPECT_EQ(ScoreScreen::referencedScene, "Game");
    EXPECT_EQ(ScoreScreen::referencedScenePath, kGame);
  } else {
    EXPECT_EQ(ScoreScreen::referencedScene, "") << "the result values are left alone";
  }
  EXPECT_THAT(w.Logs(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Games, Endings, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScoreWin, TheWinFreezesTheGameAndOpensTheResultOnce) {
  ScoringWorld w;
  w.Open();
  Game g = MakeGame(w, true, true);
  g.timer->timer = 30;
  w.Step();
  EXPECT_FALSE(g.effect->activeSelf()) << "the win effect is hidden at start";
  g.rig.manager->IncreaseScore(2);
  w.Step();
  EXPECT_TRUE(g.effect->activeSelf());
  EXPECT_FALSE(g.star) << "removed from the scene";
  EXPECT_FALSE(g.rock);
  EXPECT_EQ(g.timer->gameObject().GetComponent<Text>()->text, "0");
  EXPECT_FALSE(g.timer->enabled()) << "the clock stops and never takes its own zero-time action";
  float frozen = g.timer->timer;
  w.Wait(2);
  EXPECT_FLOAT_EQ(g.timer->timer, frozen);
  EXPECT_EQ(w.Count("scene"), 1);
  EXPECT_EQ(w.world.scheduler().RunningCount(*g.win), 1u) << "later frames of the goal start no second routine";
  w.RunUntilSceneChanges();
  EXPECT_EQ(w.ActivePath(), kResult);
  w.Wait(6);
  EXPECT_EQ(w.Count("scene"), 2) << "one result scene";
}

TEST(ScoreWin, TimerOnlyModeMarksTheGameWonAtStartWhateverTheScore) {
  ScoringWorld w;
  w.Open();
  Game g = MakeGame(w, true, true);
  g.win->timerOnly = true;
  g.win->winScore = 1000;
  g.rig.manager->reset = false;  // a reset after the win check's start would clear the mark again
  w.Step();
  EXPECT_TRUE(ScoreScreen::win);
  EXPECT_FALSE(g.win->win);
}

TEST(ScoreWin, MissingScoreManagerIsLoggedAndNothingOpens) {
  ScoringWorld w;
  w.Open();
  auto* win = w.Add<ScoreWin>(w.Make("Win"));
  win->winScore = 0;
  w.Step();
  w.Wait(6);
  EXPECT_EQ(w.ActivePath(), kGame);
  EXPECT_THAT(w.Logs(), ::testing::ElementsAre("ScoreWin on \"Win\": scoreManager is not set"));
}

TEST(ScoreWin, TimerOnlyWithoutTimerIsLoggedOnceAndNeverWins) {
  ScoringWorld w;
  w.Open();
  GameRig::Make(w);
  auto* win = w.Add<ScoreWin>(w.Make("Win"));
  win->timerOnly = true;
  w.Wait(1);
  EXPECT_FALSE(win->win);
  EXPECT_THAT(w.Logs(), ::testing::ElementsAre("ScoreWin on \"Win\": timer is not set"));
}

}  // namespace
}  // namespace gemar::testing
