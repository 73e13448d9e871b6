// The Pong game: the start of a game, the serve on the first find of the gem,
// the limits of CreateBall, the multi-ball and negative-ball triggers, and the
// end of the game with its hand-off to the result scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "tests/pong/pong_world.h"

namespace gemar::testing {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The stale values are set after the world is built, because its constructor clears them, and
// before Open, whose first frame runs the start code. A value found cleared is then the work of
// that start.
TEST(PongGame, StartHidesTheGameOverTextAndResetsThePoints) {
  PongWorld w;
  ScoreManager::score = 7;
  ScoreScreen::win = true;
  ScoreScreen::lostLives = true;
  w.Open();
  EXPECT_FALSE(w.Get<Text>("Canvas/GameOver")->enabled());
  EXPECT_EQ(ScoreManager::score, 0);
  EXPECT_FALSE(ScoreScreen::win);
  EXPECT_FALSE(ScoreScreen::lostLives);
  EXPECT_EQ(w.manager()->scoreManager.get(), w.Get<ScoreManager>("Game"));
  EXPECT_EQ(w.manager()->activeBalls, 0);
  EXPECT_EQ(w.LiveBalls(), 0) << "no ball before the gem is found";
}

// A yaw of 90 degrees turns forward from +z to +x, so one unit ahead of (0.1, 0.2, -1) is (1.1,
// 0.2, -1); an offset along the world's z would give (0.1, 0.2, 0).
TEST(PongGame, TheServeStartsOneUnitAheadOfTheManagerTurnedLikeIt) {
  PongWorld w;
  w.Open();
  GameObject* game = w.world.Find("Game");
  game->transform().SetPosition({0.1f, 0.2f, -1});
  game->transform().SetLocalEulerAngles({0, 90, 0});  // facing +x
  // Called without Serve, since its frame would launch the ball and let it move before the
  // position is checked.
  w.manager()->CreateBall();
  GameObject* served = w.manager()->ballReference.get();
  ASSERT_NE(served, nullptr);
  EXPECT_TRUE(math::Approximately(served->transform().position(), Vec3(1.1f, 0.2f, -1)));
  EXPECT_TRUE(math::Approximately(served->transform().forward(), Vec3(1, 0, 0)));
  w.Step();
  EXPECT_TRUE(math::Approximately(served->GetComponent<Rigidbody>()->velocity, Vec3(0.5f, 0, 0)));
}

struct CreateCase {
  const char* name;
  int activeBalls;
  bool gameOver;
  bool creates;
};

const CreateCase kCreates[] = {
    {"NoneInPlay", 0, false, true},
    {"OneInPlay", 1, false, true},
    {"TwoInPlay", 2, false, false},
    {"ThreeInPlay", 3, false, false},
    {"AfterGameOver", 0, true, false},
    {"OneInPlayAfterGameOver", 1, true, false},
};

void PrintTo(const CreateCase& c, std::ostream* os) { *os << c.name; }

class Creates : public ::testing::TestWithParam<CreateCase> {};

TEST_P(Creates, AddAPositiveBallOnlyBelowTwoAndBeforeGameOver) {
  const CreateCase& c = GetParam();
  PongWorld w;
  w.Open();
  PongGameManager* m = w.manager();
  // Only the count is forced and no balls exist to match it, so a refused call leaves 0 live balls
  // and an accepted one leaves 1. OneInPlay, for example, goes from 1 to 2 with a single live
  // ball.
  m->activeBalls = c.activeBalls;
  m->gameOver = c.gameOver;
  m->CreateBall();
  w.Step();
  EXPECT_EQ(m->activeBalls, c.activeBalls + (c.creates ? 1 : 0));
  EXPECT_EQ(w.LiveBalls(), c.creates ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(PongGame, Creates, ::testing::ValuesIn(kCreates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PongGame, TheFirstFindServesOneBallAndLaterFindsOnlyShowTheGem) {
  PongWorld w;
  w.Open();
  w.Marker(TrackingStatus::NoPose, "ImageTarget");
  Renderer* gem = w.Get<Renderer>("ImageTarget/Gem Surface");
  Collider* gemVolume = &w.collider("ImageTarget/Gem Surface");
  EXPECT_FALSE(gem->enabled());
  EXPECT_EQ(w.LiveBalls(), 0);

  w.Marker(TrackingStatus::Tracked, "ImageTarget");
  w.Step();
  EXPECT_TRUE(gem->enabled());
  EXPECT_TRUE(gemVolume->enabled());
  EXPECT_EQ(w.LiveBalls(), 1);
  EXPECT_EQ(w.manager()->activeBalls, 1);

  w.Marker(TrackingStatus::NoPose, "ImageTarget");
  EXPECT_FALSE(gem->enabled());
  EXPECT_FALSE(gemVolume->enabled()) << "a lost gem lets the balls through";
  EXPECT_EQ(w.LiveBalls(), 1) << "losing the gem does not stop the game";
  // One ball is below the limit of two, so CreateBall would accept another; the count staying at 1
  // shows that later finds do not ask for one.
  w.Marker(TrackingStatus::Tracked, "ImageTarget");
  w.Step();
  EXPECT_TRUE(gem->enabled());
  EXPECT_EQ(w.LiveBalls(), 1);
  EXPECT_EQ(w.manager()->activeBalls, 1);
}

TEST(PongGame, EveryThirdContactWithTheMultiBallTriggerServesABallUpToTwo) {
  PongWorld w;
  w.Open();
  Ball* ball = w.Serve();
  MultiBallTrigger* trigger = w.Get<MultiBallTrigger>("Multi Ball");
  Collider& touching = *ball->gameObject().GetComponent<Collider>();
  // Contact 3 serves the second ball. Contacts 6 and 9 are thirds too, but two balls is the limit,
  // while hitCounter keeps running and is not reset by a serve.
  const int ballsAfter[] = {1, 1, 2, 2, 2, 2, 2, 2, 2};
  for (int i = 0; i < 9; ++i) {
    trigger->OnTriggerEnter(touching);
    w.Step();
    EXPECT_EQ(trigger->hitCounter, i + 1);
    EXPECT_EQ(w.manager()->activeBalls, ballsAfter[i]) << "contact " << i + 1;
  }
  EXPECT_EQ(w.LiveBalls(), 2);
  // With one of them lost, the next third contact serves again.
  ball->DeleteBall();
  w.Step();
  for (int i = 0; i < 3; ++i) trigger->OnTriggerEnter(touching);
  w.Step();
  EXPECT_EQ(w.manager()->activeBalls, 2);
  EXPECT_EQ(w.LiveBalls(), 2);
}

TEST(PongGame, TheNegativeBallComesASecondAfterEveryThirdContactOneAtATime) {
  PongWorld w;
  w.Open();
  Ball* ball = w.Serve();
  NegativeBallTrigger* trigger = w.Get<NegativeBallTrigger>("Negative Ball");
  Collider& touching = *ball->gameObject().GetComponent<Collider>();
  trigger->OnTriggerEnter(touching);
  trigger->OnTriggerEnter(touching);
  w.Wait(2);
  EXPECT_EQ(trigger->negativeBall.get(), nullptr) << "two contacts are not enough";

  trigger->OnTriggerEnter(touching);
  // This wait ends just short of the one-second delay, and the further 0.15 brings it to 1.05,
  // just past it. The log is still empty here, so the line is written when the delay is over and
  // not at the contact.
  w.Wait(0.9f);
  EXPECT_EQ(trigger->negativeBall.get(), nullptr);
  EXPECT_THAT(w.Logs(), IsEmpty());
  w.Wait(0.15f);
  GameObject* negative = trigger->negativeBall.get();
  ASSERT_NE(negative, nullptr);
  EXPECT_THAT(w.Logs(), ElementsAre("create negative ball!!!!!!!!!!!!!!!"));
  EXPECT_EQ(negative->GetComponent<Ball>()->ballType, BallType::negative);
  // Released at the trigger, unrotated; it has flown on for a frame or two since.
  Vec3 from = w.world.Find("Negative Ball")->transform().position();
  Vec3 at = negative->transform().position();
  EXPECT_NEAR(at.x, from.x, 1e-5f);
  EXPECT_NEAR(at.y, from.y, 1e-5f);
  EXPECT_GE(at.z, from.z - 1e-5f);
  // The release came within the last wait, so at 1 / 4 = 0.25 units per second the ball has flown
  // at most 0.25 * 0.15 = 0.0375.
  EXPECT_LE(at.z, from.z + 0.25f * 0.15f);
  EXPECT_TRUE(math::Approximately(negative->transform().forward(), math::Forward()));
  EXPECT_TRUE(math::Approximately(negative->GetComponent<Rigidbody>()->velocity, Vec3(0, 0, 0.25f))) << "mass 4";
  EXPECT_EQ(w.manager()->activeBalls, 1) << "a negative ball is not counted";

  // While it is in play, a request only logs.
  trigger->CreateBall();
  w.Step();
  EXPECT_EQ(w.Logs().size(), 2u);
  EXPECT_EQ(w.Named("NegativeBall(Clone)").size(), 1u);

  // Once it is gone, the next request releases another; after game over none.
  negative->GetComponent<Ball>()->DeleteBall();
  w.Step();
  trigger->CreateBall();
  w.Step();
  EXPECT_EQ(w.Named("NegativeBall(Clone)").size(), 1u);
  trigger->negativeBall.get()->GetComponent<Ball>()->DeleteBall();
  // Forced by hand, since losing a negative ball does not end the game. The next frame clears the
  // old ball away, so only the game-over flag is left to refuse the request.
  w.manager()->gameOver = true;
  w.Step();
  trigger->CreateBall();
  w.Step();
  EXPECT_THAT(w.Named("NegativeBall(Clone)"), IsEmpty());
  EXPECT_THAT(w.Logs(), Each(std::string("create negative ball!!!!!!!!!!!!!!!")));
  // One line per request, granted or not: the timed one, the one refused while a ball was in play,
  // the second release and the one after game over.
  EXPECT_EQ(w.Logs().size(), 4u);
}

TEST(PongGame, TheLastPositiveBallEndsTheGameAndTheResultSceneOpensTwoSecondsLater) {
  PongWorld w;
  w.Open();
  Ball* first = w.Serve();
  Ball* second = w.Serve();
  first->AddScore();
  first->AddScore();
  second->AddScore();
  // Set after the start has cleared it, so the false found at the end comes from the hand-off to
  // the result scene.
  ScoreScreen::win = true;

  first->OnBecameInvisible();
  w.Step();
  EXPECT_FALSE(w.manager()->gameOver) << "one ball is still in play";
  EXPECT_FALSE(w.Get<Text>("Canvas/GameOver")->enabled());

  second->OnTriggerEnter(w.collider("Out Of Bounds"));
  EXPECT_TRUE(w.manager()->gameOver);
  EXPECT_TRUE(w.Get<Text>("Canvas/GameOver")->enabled());
  // With 0 balls in play the limit of two would allow a serve, so it is gameOver that refuses it.
  w.manager()->CreateBall();
  EXPECT_EQ(w.manager()->activeBalls, 0) << "no serve after game over";

  // No frame has run since the last ball was lost, so the waits add up from that moment: 1.9
  // seconds leaves the rig open and 2.05 is past the delay.
  w.Wait(1.9f);
  EXPECT_EQ(w.ActivePath(), kRig);
  w.Wait(0.15f);
  EXPECT_EQ(w.ActivePath(), "Scenes/Score/99 - Score 1");
  EXPECT_FALSE(ScoreScreen::win);
  // Two points from the first ball and one from the second. The scene name checked next is the
  // last part of its path.
  EXPECT_EQ(ScoreScreen::score, 3);
  EXPECT_EQ(ScoreScreen::referencedScene, "Rig");
  EXPECT_EQ(ScoreScreen::referencedScenePath, kRig);
}

}  // namespace
}  // namespace gemar::testing
