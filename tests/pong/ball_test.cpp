// The Pong ball: its launch, what it does at each kind of trigger contact,
// its removal (out of bounds or out of view, once only) and its points.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "games/pong/effect_copy.h"
#include "tests/pong/pong_world.h"

namespace gemar::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The launch happens in the frame that Serve runs after creating the ball, so direction, velocity
// and both references are set by now. The speed is 1 / mass, here 1 / 2 = 0.5, along z because the
// rig's manager faces that way.
TEST(PongBall, LaunchesAlongItsForwardAxisAtOneOverItsMass) {
  PongWorld w;
  w.Open();
  Ball* ball = w.Serve();
  ASSERT_NE(ball, nullptr);
  Vec3 forward = w.manager()->transform().forward();
  EXPECT_NEAR(glm::length(ball->direction - forward), 0, 1e-5f);
  Vec3 v = ball->gameObject().GetComponent<Rigidbody>()->velocity;
  EXPECT_NEAR(v.z, 0.5f, 1e-5f) << "mass 2 in the template";
  EXPECT_NEAR(glm::length(Vec3(v.x, v.y, 0)), 0, 1e-5f);
  EXPECT_EQ(ball->scoreManager.get(), w.Get<ScoreManager>("Game"));
  EXPECT_EQ(ball->gameManager.get(), w.manager());
}

// One contact and what it should leave behind. The removed flag also settles the explosion count
// and whether the ball still counts as active.
struct ContactCase {
  const char* name;
  const char* other;  // object path in the rig, or "ball" for another ball
  bool removed;
  int effects;        // contact effect copies
  int sounds;
};

const ContactCase kContacts[] = {
    {"AnotherBall", "ball", false, 0, 0},
    {"CameraSurface", "AR Camera/Camera Bounce Surface", false, 0, 0},
    // The removing contact still shows its effect and plays its sound.
    {"OutOfBounds", "Out Of Bounds", true, 1, 1},
    {"GemSurface", "ImageTarget/Gem Surface", false, 1, 1},
    {"MultiBallTrigger", "Multi Ball", false, 1, 1},
};

void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

class Contacts : public ::testing::TestWithParam<ContactCase> {};

TEST_P(Contacts, ShowTheContactOrRemoveTheBallByWhatWasTouched) {
  const ContactCase& c = GetParam();
  PongWorld w;
  w.Open();
  Ball* ball = w.Serve();
  ASSERT_NE(ball, nullptr);
  Collider* other = nullptr;
  if (std::string(c.other) == "ball") {
    // Spawned from the template and not served, so the manager does not count it and activeBalls
    // stays 1 for this row.
    Ball* second = w.Spawn("Ball");
    other = second->gameObject().GetComponent<Collider>();
  } else {
    other = &w.collider(c.other);
  }
  int soundsBefore = w.Count("sound");
  // The handle reads null once the ball is destroyed, which a raw pointer could not tell.
  Handle<Ball> kept = ball;
  ball->OnTriggerEnter(*other);

  // Removal only marks the ball until the next frame, so it can still be read here; after the step
  // below only the handle may be asked.
  EXPECT_EQ(ball->deleted, c.removed);
  EXPECT_EQ(static_cast<int>(w.Named("Spark(Clone)").size()), c.effects);
  EXPECT_EQ(static_cast<int>(w.Named("Burst(Clone)").size()), c.removed ? 1 : 0);
  EXPECT_EQ(w.Count("sound") - soundsBefore, c.sounds);
  if (c.sounds) {
    EXPECT_EQ(w.Texts("sound", "clip").back(), "pong_hit");
  }
  w.Step();
  EXPECT_EQ(kept.get() != nullptr, !c.removed) << "a removed ball is gone after its frame";
  EXPECT_EQ(w.manager()->activeBalls, c.removed ? 0 : 1);
}

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(PongBall, Contacts, ::testing::ValuesIn(kContacts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PongBall, EffectCopiesAreUnrotatedAtTheBallAndGoAfterAWhile) {
  PongWorld w;
  w.Open();
  Ball* ball = w.Serve();
  ball->transform().SetPosition({0.01f, 0.02f, 0.3f});
  ball->OnTriggerEnter(w.collider("Multi Ball"));
  auto sparks = w.Named("Spark(Clone)");
  ASSERT_EQ(sparks.size(), 1u);
  EXPECT_NEAR(glm::length(sparks[0]->transform().position() - Vec3(0.01f, 0.02f, 0.3f)), 0, 1e-5f);
  EXPECT_TRUE(math::Approximately(sparks[0]->transform().forward(), math::Forward()));
  // The margin lets the frame that ends the effect pass. The pointers in sparks are stale
  // afterwards, so the list is fetched again.
  w.Wait(kEffectSeconds + 0.1f);
  EXPECT_THAT(w.Named("Spark(Clone)"), IsEmpty());
}

// Every way a ball can be told to go twice before its removal takes effect.
struct DoubleRemovalCase {
  const char* name;
  // A plain function pointer, so the lambdas capture nothing and get the world and the ball as
  // arguments.
  void (*removeTwice)(PongWorld&, Ball&);
};

// Both calls of a pair run with no frame between them, so the second still reaches a live object
// that is already marked as deleted.
const DoubleRemovalCase kDoubleRemovals[] = {
    {"TwoVolumesInOneStep",
     [](PongWorld& w, Ball& b) {
       b.OnTriggerEnter(w.collider("Out Of Bounds"));
       b.OnTriggerEnter(w.collider("Out Of Bounds"));
     }},
    {"OutOfViewThenVolume",
     [](PongWorld& w, Ball& b) {
       b.OnBecameInvisible();
       b.OnTriggerEnter(w.collider("Out Of Bounds"));
     }},
    {"VolumeThenOutOfView",
     [](PongWorld& w, Ball& b) {
       b.OnTriggerEnter(w.collider("Out Of Bounds"));
       b.OnBecameInvisible();
     }},
    {"RemovedByName", [](PongWorld&, Ball& b) {
       b.DeleteBall();
       b.DeleteBall();
     }},
};

void PrintTo(const DoubleRemovalCase& c, std::ostream* os) { *os << c.name; }

class DoubleRemoval : public ::testing::TestWithParam<DoubleRemovalCase> {};

// Two balls make a double count visible: 2 must go to 1, while counting the same ball out twice
// would give 0 and end the game too early.
TEST_P(DoubleRemoval, CountsTheBallOutOnceAndLeavesTheOtherBallInPlay) {
  PongWorld w;
  w.Open();
  Ball* first = w.Serve();
  Ball* second = w.Serve();
  ASSERT_EQ(w.manager()->activeBalls, 2);
  Handle<Ball> firstKept = first, secondKept = second;
  GetParam().removeTwice(w, *first);
  EXPECT_EQ(w.manager()->activeBalls, 1);
  EXPECT_FALSE(w.manager()->gameOver) << "a ball is still in play";
  EXPECT_EQ(w.Named("Burst(Clone)").size(), 1u) << "one explosion";
  w.Step();
  EXPECT_EQ(firstKept.get(), nullptr);
  EXPECT_NE(secondKept.get(), nullptr);
  // The last ball then ends the game, once.
  second->OnBecameInvisible();
  second->OnTriggerEnter(w.collider("Out Of Bounds"));
  EXPECT_EQ(w.manager()->activeBalls, 0);
  EXPECT_TRUE(w.manager()->gameOver);
  w.Wait(PongGameManager::kResultDelay + 0.1f);
  // Had the last ball ended the game twice, a second result scene could raise this to 3.
  EXPECT_EQ(w.Count("scene"), 2) << "the rig, then one result scene";
}

INSTANTIATE_TEST_SUITE_P(PongBall, DoubleRemoval, ::testing::ValuesIn(kDoubleRemovals),
                         [](const auto& info) { return std::string(info.param.name); });

// The negative ball is not part of activeBalls, so losing it must not lower the count; a drop from
// 1 to 0 would end the game with a positive ball still flying.
TEST(PongBall, ALostNegativeBallLeavesThePositiveBallsInPlay) {
  PongWorld w;
  w.Open();
  w.Serve();
  Ball* negative = w.Spawn("NegativeBall");
  ASSERT_NE(negative, nullptr);
  Handle<Ball> kept = negative;
  negative->OnTriggerEnter(w.collider("Out Of Bounds"));
  EXPECT_TRUE(negative->deleted);
  EXPECT_EQ(w.Named("Burst(Clone)").size(), 1u);
  EXPECT_EQ(w.manager()->activeBalls, 1);
  EXPECT_FALSE(w.manager()->gameOver);
  w.Step();
  EXPECT_EQ(kept.get(), nullptr);
}

// From 0 the score goes to 1, 2 and back to 1. The points are asked of the ball directly, without
// a bounce surface, so none of the surface's log lines appear.
TEST(PongBall, AddScoreGivesAPointForAPositiveBallAndTakesOneForANegative) {
  PongWorld w;
  w.Open();
  Ball* positive = w.Serve();
  Ball* negative = w.Spawn("NegativeBall");
  positive->AddScore();
  positive->AddScore();
  EXPECT_EQ(ScoreManager::score, 2);
  negative->AddScore();
  EXPECT_EQ(ScoreManager::score, 1);
  EXPECT_EQ(w.Get<Text>("Canvas/Score")->text, "1");
  EXPECT_THAT(w.Logs(), IsEmpty());
}

}  // namespace
}  // namespace gemar::testing
