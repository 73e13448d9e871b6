// The result screen: the message chosen by the game scene's name, the result
// values it reads and clears, and the replay of the game that was played.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/scoring/scoring_world.h"

namespace gemar::testing {
namespace {

using ::testing::IsEmpty;

// Checks the result screen in two layers: the function that picks the message is called directly
// with rows of inputs, then a real screen runs in a test world. Data reaches the screen through
// static values, planted by a test or written by a ScoreManager when it hands over the game. They
// have to be in place before the Step that starts the screen, since that start reads them, fills
// the texts and clears the win and lostLives flags. The score and the game's name stay, so a
// second opening or a replay can still use them.
constexpr const char* kSceneText = "The scene's own words";
// The ending shared by WaterElectric and IceSlicer when the game was neither won nor ended by lost
// lives; the score goes in front of it.
constexpr const char* kFarther =
    "\nHint: Try holding your gem farther away from the phone so you have more room to navigate. \nBetter luck next "
    "time!";

struct MessageCase {
  const char* scene;
  bool win, lostLives;
  int score;
  std::string message;
};

// CatchButterfly has words only for a win and otherwise keeps the text passed in. WaterElectric
// and IceSlicer tell three outcomes apart: won, lives lost, and neither. For example,
// WaterElectric with 7 points and both flags false gives "Score: 7" followed by the hint. The
// messages are compared character for character, spaces and line breaks included.
const MessageCase kMessages[] = {
    {"CatchButterfly", true, false, 12, "Congratulations! You fed all the butterflies!"},
    {"CatchButterfly", false, false, 12, kSceneText},
    {"CatchButterfly", false, true, 12, kSceneText},
    {"WaterElectric", true, false, 7, "You won 7 points!"},
    {"WaterElectric", false, false, 7, std::string("Score: 7") + kFarther},
    {"WaterElectric", false, true, 7, "Try Again, you have only won 7 points"},
    {"WaterElectric", false, false, 0, std::string("Score: 0") + kFarther},
    {"IceSlicer", true, false, 7, "You collected 7crystals! "},
    {"IceSlicer", false, false, -2, std::string("Score: -2") + kFarther},
    {"IceSlicer", false, true, 3, "\u201cYour ice wand is dull from cutting snowballs. Better luck next time! \u201c"},
    // Any other name, won or not: the default message.
    {"01 - Easy", true, false, 5, "You won 5 points!"},
    {"01 - Easy", false, true, 5, "You won 5 points!"},
    {"GemPractice", false, false, 4, "You won 4 points!"},
    // The comparison is exact.
    {"catchbutterfly", true, false, 5, "You won 5 points!"},
    {"", false, false, 0, "You won 0 points!"},
};

// This suite is instantiated without a name generator, so the printed inputs are what identifies a
// failing row.
void PrintTo(const MessageCase& c, std::ostream* os) {
  *os << "\"" << c.scene << "\" win " << c.win << " lostLives " << c.lostLives << " score " << c.score;
}

class ResultMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ResultMessages, AreChosenByTheGameSceneName) {
  const MessageCase& c = GetParam();
  // A plain function call without a world, so these rows depend neither on the static values nor
  // on a scene.
  EXPECT_EQ(ResultMessage(c.scene, c.win, c.lostLives, c.score, kSceneText), c.message);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ResultMessages, ::testing::ValuesIn(kMessages));

struct Screen {
  ScoreScreen* screen;
  Text* status;
  Text* points;
};

// Builds a screen in the scene that is open now, so call it after the result scene has loaded and
// before the Step that should start it. The message text begins with kSceneText, which lets a test
// see when the screen keeps the scene's own words.
Screen MakeScreen(ScoringWorld& w) {
  Text* status = w.MakeText("Message", kSceneText);
  Text* points = w.MakeText("Points");
  auto* screen = w.Add<ScoreScreen>(w.Make("Result"));
  screen->statusText = status;
  screen->scoreText = points;
  return {screen, status, points};
}

struct OpenCase {
  const char* scene;
  bool win, lostLives;
  int score;
  const char* message;
};

class ScreenOpens : public ::testing::TestWithParam<OpenCase> {};

TEST_P(ScreenOpens, ShowsTheMessageAndPointsThenClearsTheFlags) {
  const OpenCase& c = GetParam();
  ScoringWorld w;
  w.Open(kResult);
  // Written after the world is built, because its constructor resets these values.
  ScoreScreen::win = c.win;
  ScoreScreen::lostLives = c.lostLives;
  ScoreScreen::score = c.score;
  ScoreScreen::referencedScene = c.scene;
  Screen s = MakeScreen(w);
  w.Step();
  EXPECT_EQ(s.status->text, c.message);
  EXPECT_EQ(s.points->text, std::to_string(c.score));
  EXPECT_FALSE(ScoreScreen::win);
  EXPECT_FALSE(ScoreScreen::lostLives);
  EXPECT_EQ(ScoreScreen::score, c.score) << "kept for the replay";
  EXPECT_EQ(ScoreScreen::referencedScene, c.scene);
}

// The win flag alone is not enough: with 12 points it gives the winning message, with 0 or -1 it
// does not. WaterElectric with win set and -1 points therefore takes the "Score: -1" branch with
// the hint.
INSTANTIATE_TEST_SUITE_P(
    Results, ScreenOpens,
    ::testing::Values(OpenCase{"CatchButterfly", true, false, 12, "Congratulations! You fed all the butterflies!"},
                      // No points: not won, whatever the game said.
                      OpenCase{"CatchButterfly", true, false, 0, kSceneText},
                      OpenCase{"WaterElectric", true, false, -1, "Score: -1\nHint: Try holding your gem farther away "
                                                                  "from the phone so you have more room to navigate. "
                                                                  "\nBetter luck next time!"},
                      OpenCase{"WaterElectric", false, true, 3, "Try Again, you have only won 3 points"}));

TEST(ScoreScreen, OpeningTwiceWithoutAGameShowsTheSameScoreUnwonTheSecondTime) {
  ScoringWorld w;
  w.Open(kResult);
  ScoreScreen::win = true;
  ScoreScreen::score = 9;
  ScoreScreen::RememberGame("WaterElectric", "Scenes/Water/WaterElectric");
  Screen first = MakeScreen(w);
  w.Step();
  EXPECT_EQ(first.status->text, "You won 9 points!");
  // Loads the result scene again without a game in between. The test builds a new screen for it
  // and does not use the first one's pointers past this point.
  w.Load(kResult);
  Screen second = MakeScreen(w);
  w.Step();
  // The first opening cleared win but kept the 9 points, so the same values now lead to the
  // message of a game not won.
  EXPECT_EQ(second.status->text, std::string("Score: 9") + kFarther);
  EXPECT_EQ(second.points->text, "9");
}

TEST(ScoreScreen, WithoutItsMessageTextItLogsAndStillClearsTheFlags) {
  ScoringWorld w;
  w.Open(kResult);
  ScoreScreen::win = true;
  ScoreScreen::score = 3;
  // Both texts are unset, but only the missing statusText is logged; the points text can be absent
  // without a message.
  w.Add<ScoreScreen>(w.Make("Result"));
  w.Step();
  EXPECT_FALSE(ScoreScreen::win);
  EXPECT_THAT(w.Logs(), ::testing::ElementsAre("ScoreScreen on \"Result\": statusText is not set"));
}

struct ReplayCase {
  const char* name;
  const char* game;      // the game scene played before the result screen; nullptr: none
  const char* setName;   // overrides the remembered name afterwards (nullptr: kept)
  const char* replayed;  // the path that opens; nullptr: nothing opens
};

// Replaying by name alone could not tell the first two rows apart; each must reopen the exact path
// it was played from.
const ReplayCase kReplays[] = {
    // Both Pong sets have a game scene named "01 - Easy": the path tells them apart.
    {"SecondOfTwoSameNamedGames", "Scenes/Pong/01 - Easy", nullptr, "Scenes/Pong/01 - Easy"},
    {"FirstOfTwoSameNamedGames", "Scenes/PongGame/01 - Easy", nullptr, "Scenes/PongGame/01 - Easy"},
    {"PlainGame", kGame, nullptr, kGame},
    // A name written without a path (or for another scene) is loaded by name.
    {"NameOfAnotherScene", "Scenes/Pong/01 - Easy", "AfterGame", "Scenes/Game/AfterGame"},
    {"NoGameBefore", nullptr, nullptr, nullptr},
};

void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.name; }

class Replay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(Replay, ReloadsTheGameThatWasPlayed) {
  const ReplayCase& c = GetParam();
  ScoringWorld w;
  if (c.game) {
    w.Open(c.game);
    GameRig g = GameRig::Make(w);
    w.Step();
    // Uses the real hand-over instead of planting values, so name and path are remembered
    // together; the scene itself changes in the following step.
    g.manager->LoadScoreScene();
    w.Step();
  } else {
    w.Open(kResult);
  }
  // Stops the test if the result scene is not open, since the row without a game expects to stay
  // there and would otherwise prove nothing.
  ASSERT_EQ(w.ActivePath(), kResult);
  // Changes the name but leaves the remembered path, so the two no longer belong together:
  // AfterGame against a path ending in "01 - Easy". The name wins and Scenes/Game/AfterGame opens.
  if (c.setName) ScoreScreen::referencedScene = c.setName;
  Screen s = MakeScreen(w);
  w.Step();
  s.screen->PlayAgain();
  w.Step();
  if (c.replayed) {
    EXPECT_EQ(w.ActivePath(), c.replayed);
  } else {
    EXPECT_EQ(w.ActivePath(), kResult) << "an empty name loads nothing";
    EXPECT_FALSE(w.Logs().empty()) << "the scene manager says why";
  }
}

INSTANTIATE_TEST_SUITE_P(ScoreScreen, Replay, ::testing::ValuesIn(kReplays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScoreScreen, TheHandOverRemembersNameAndPath) {
  ScoringWorld w;
  w.Open("Scenes/Pong/01 - Easy");
  GameRig g = GameRig::Make(w);
  w.Step();
  g.manager->IncreaseScore(4);
  g.manager->LoadScoreScene();
  // Checked before the next step: the values are written during the call itself, while the game
  // scene is still the active one.
  EXPECT_EQ(ScoreScreen::score, 4);
  EXPECT_EQ(ScoreScreen::referencedScene, "01 - Easy");
  EXPECT_EQ(ScoreScreen::referencedScenePath, "Scenes/Pong/01 - Easy");
  w.Step();
  EXPECT_EQ(w.ActivePath(), kResult);
  EXPECT_THAT(w.Logs(), IsEmpty());
}

}  // namespace
}  // namespace gemar::testing
