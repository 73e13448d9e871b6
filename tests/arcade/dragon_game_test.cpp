// The dragon game's pieces: ball contacts and the distance rule, the head
// swallowing and shrinking, fire steps, the dragon's facing, the floating
// balls and the random spawner's shrinking copies.
#include <gtest/gtest.h>

#include "games/arcade/dragon.h"
#include "games/arcade/floating_ball.h"
#include "games/arcade/simple_ball.h"
#include "games/scoring/score_manager.h"
#include "games/scoring/screen_random_spawner.h"
#include "platform/anim/animator.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/expect_vec.h"
#include "tests/water/water_world.h"

namespace gemar::testing {
namespace {

// Plays ball contacts, drifting, swallowing, firing and spawning, mostly by calling the trigger
// handlers directly and then reading score, lives, transforms and animator flags. DragonWorld
// loads the scene, runs one frame and switches off two of its objects, so the balls in a test are
// the ones it made itself. The score is a static of ScoreManager while the lives belong to the
// manager found in the scene, so table tests build a new world for each row. Objects that may be
// destroyed are watched through a Handle, which turns false when they go.
class DragonWorld : public WaterWorld {
 public:
  DragonWorld() {
    EXPECT_TRUE(Load("Scenes/Arcade/Dragon"));
    Step();
    // The scene's own spawners stay out of the way.
    world.Find("Balls")->SetActive(false);
    world.Find("ImageTarget/Nest")->SetActive(false);
    manager = world.FindObjectOfType<ScoreManager>();
  }
  // Fields are set before the step, so the ball first runs with its final values. Without gravity
  // it stays where it was put, and the returned pointer is valid only until the ball is destroyed.
  SimpleBall* Ball(BallType type, int value, bool loosingLive = false, Vec3 at = {0, 0, 1}) {
    GameObject* o = Make("Ball");
    o->transform().SetPosition(at);
    Add<SphereCollider>(o)->isTrigger = true;
    Add<Rigidbody>(o)->useGravity = false;
    auto* b = Add<SimpleBall>(o);
    b->ballType = type;
    b->value = value;
    b->loosingLive = loosingLive;
    Step();
    return b;
  }
  ScoreManager* manager = nullptr;
};

// Each row starts from score 0 and 3 lives. A negative ball of value 2 takes the score below zero,
// to -2, and costs a life only when loosingLive is set as well.
TEST(SimpleBall, ContactsScoreByKindAndBallsIgnoreEachOther) {
  struct Case {
    BallType type;
    int value;
    bool loosingLive;
    int score, lives;
  } cases[] = {
      {BallType::positive, 3, false, 3, 3},
      {BallType::positive, 1, true, 1, 3},   // a positive ball never costs a life by touching
      {BallType::negative, 2, false, -2, 3},
      {BallType::negative, 2, true, -2, 2},
  };
  for (const auto& c : cases) {
    DragonWorld w;
    SimpleBall* ball = w.Ball(c.type, c.value, c.loosingLive);
    // Worth 5 points, so a contact between balls that was counted by mistake would show in the
    // score.
    SimpleBall* other = w.Ball(BallType::positive, 5);
    ball->OnTriggerEnter(*other->gameObject().GetComponent<Collider>());
    EXPECT_EQ(0, ScoreManager::score) << "two balls touching: nothing";
    ball->OnTriggerEnter(w.Toucher("Wall"));
    EXPECT_EQ(c.score, ScoreManager::score);
    EXPECT_EQ(c.lives, w.manager->livesCount);
  }
}

// A positive ball drifting off takes the lives from 3 to 2, unless a touch has already scored it.
// A negative ball can leave at no cost.
TEST(SimpleBall, OnlyAPositiveBallNotYetScoredIsLostForDriftingOff) {
  struct Case {
    BallType type;
    bool scoredFirst;
    int lives;
  } cases[] = {{BallType::positive, false, 2}, {BallType::positive, true, 3}, {BallType::negative, false, 3}};
  for (const auto& c : cases) {
    DragonWorld w;
    SimpleBall* ball = w.Ball(c.type, 1);
    if (c.scoredFirst) ball->OnTriggerEnter(w.Toucher("Wall"));
    // The ball is destroyed below, so it is checked through the handle and not through the raw
    // pointer.
    Handle<GameObject> obj(&ball->gameObject());
    ball->transform().SetPosition({0, 0, 19.9f});
    w.Step();
    EXPECT_TRUE(obj) << "within 20 units";
    ball->transform().SetPosition({0, 0, 20.1f});
    // 20.1 is just over the limit of 20, as 19.9 was just under it.
    w.Step(2);
    EXPECT_FALSE(obj) << "destroyed";
    EXPECT_EQ(c.lives, w.manager->livesCount);
  }
}

TEST(DragonHead, SwallowsABallThatShrinksAwayAndTheDragonEatsOneFrame) {
  DragonWorld w;
  auto* head = w.world.FindObjectOfType<DragonHead>();
  auto* dragon = w.world.FindObjectOfType<DragonAdvanced>();
  SimpleBall* ball = w.Ball(BallType::positive, 3);
  Handle<GameObject> obj(&ball->gameObject());
  // Given a speed first, so that the zero velocity checked below shows the head stopped it.
  ball->gameObject().GetComponent<Rigidbody>()->velocity = {0, 0, 1};
  head->OnTriggerEnter(*ball->gameObject().GetComponent<Collider>());
  EXPECT_FALSE(ball->gameObject().GetComponent<Collider>()->enabled());
  EXPECT_EQ(&head->transform(), ball->transform().parent()) << "it sits in the mouth";
  ExpectVec({0, 0, 0}, ball->transform().localPosition);
  ExpectVec({0, 0, 0}, ball->gameObject().GetComponent<Rigidbody>()->velocity, "stopped");
  EXPECT_TRUE(dragon->animator->GetBool("Eat"));
  w.Step();
  EXPECT_FALSE(dragon->animator->GetBool("Eat")) << "for one frame";
  w.Wait(1);
  // The size falls evenly from 1 to 0 over about 2 s, so it is near 0.5 after 1 s. The tolerance
  // covers the extra frame stepped above.
  EXPECT_NEAR(0.5f, ball->transform().localScale.x, 0.03f) << "half its size after 1 s";
  w.Wait(1.05f);
  EXPECT_FALSE(obj) << "gone after about 2 s";
  // A ball destroyed while it shrinks: the head's routine ends quietly.
  SimpleBall* second = w.Ball(BallType::positive, 1);
  head->OnTriggerEnter(*second->gameObject().GetComponent<Collider>());
  w.world.DestroyImmediate(&second->gameObject());
  // Longer than the whole 2 s shrink, so the routine gets every chance to reach for the ball that
  // is gone.
  w.Wait(2.5f);
  // Something that is no ball is only taken into the mouth.
  Collider& stone = w.Toucher("Stone");
  head->OnTriggerEnter(stone);
  EXPECT_EQ(&head->transform(), stone.transform().parent());
}

// The fire threshold starts at 5 and rises by 5 each time the score has reached it, at most once
// per frame. A score of 12 moves it to 10, then to 15 on the next frame, and there it stops
// because 12 is below 15.
TEST(DragonAdvanced, FiresAtEachScoreStepAndFacesTheMiddle) {
  DragonWorld w;
  auto* dragon = w.world.FindObjectOfType<DragonAdvanced>();
  EXPECT_EQ(5, dragon->fireTimer);
  ScoreManager::score = 4;
  w.Step();
  EXPECT_FALSE(dragon->animator->GetBool("Fire"));
  ScoreManager::score = 12;  // a jump past two steps: one fire now, the next on the next frame
  w.Step();
  EXPECT_EQ(10, dragon->fireTimer);
  EXPECT_TRUE(dragon->animator->GetBool("Fire"));
  w.Step();
  EXPECT_EQ(15, dragon->fireTimer);
  w.Wait(2.05f);
  EXPECT_FALSE(dragon->animator->GetBool("Fire")) << "for 2 s";
  // It faces the point above the middle at its parent's height, upright with the parent.
  GameObject* gem = w.world.Find("ImageTarget");
  gem->transform().SetPosition({0.3f, 0.1f, 0.4f});
  gem->transform().SetEulerAngles({0, 0, 20});
  w.Step();
  Vec3 toMiddle = Vec3(0, gem->transform().position().y, 0) - dragon->transform().position();
  ExpectVec(gem->transform().up(), dragon->transform().up());
  // The bar is 0.9 and not 1 because forward has to stay at right angles to the tilted up vector,
  // so it cannot point exactly at the middle.
  EXPECT_GT(glm::dot(glm::normalize(toMiddle), dragon->transform().forward()), 0.9f);
  // Without a parent: height 0 and the world's up, and no fault.
  dragon->transform().SetParent(nullptr, true);
  w.Step();
  ExpectVec({0, 1, 0}, dragon->transform().up());
}

// Every fifth copy loses another 0.05: the 5th has size 0.95, the 10th 0.90 and the 95th 1 - 19 *
// 0.05 = 0.05. The 110th would come to -0.10 without the lower limit. The copies in between keep
// full size.
TEST(ScreenRandomSpawner, EveryFifthCopyIsSmallerDownToFivePercent) {
  WaterWorld w;
  w.MainCamera();
  GameObject* model = w.Make("Model");
  model->SetActive(false);
  auto* spawner = w.Add<ScreenRandomSpawner>(w.Make("Spawner"));
  spawner->templateObject = model;
  spawner->shrink = true;
  w.Step();
  std::vector<float> fifths;
  for (int i = 1; i <= 110; ++i) {
    spawner->SpawnRandom();
    w.Wait(1.02f);
    Transform& t = spawner->transform();
    ASSERT_EQ(1, t.childCount()) << "each copy under the spawner";
    GameObject& copy = t.GetChild(0)->gameObject();
    if (i % 5 == 0) fifths.push_back(copy.transform().localScale.x);
    else EXPECT_FLOAT_EQ(1, copy.transform().localScale.x);
    // Removed so that the next round again finds exactly one child, and GetChild(0) is the new
    // copy.
    w.world.DestroyImmediate(&copy);
  }
  EXPECT_NEAR(0.95f, fifths[0], 1e-4);
  EXPECT_NEAR(0.90f, fifths[1], 1e-4);
  EXPECT_NEAR(0.85f, fifths[2], 1e-4);
  EXPECT_NEAR(0.05f, fifths[18], 1e-4) << "the 95th";
  EXPECT_NEAR(0.05f, fifths[21], 1e-4) << "the 110th stays at 5 %";
  EXPECT_EQ(110, spawner->counter);
}

TEST(FloatingBall, BobsAndAsksForANewBallWhenTouched) {
  DragonWorld w;
  auto* bubble = w.world.Find("ImageTarget/Bubble1")->GetComponent<FloatingBall>();
  // DragonWorld switched Balls off, so the lookups pass true to reach inactive objects. Clearing
  // autoSpawn before any frame runs leaves the touches as the only source of new balls.
  auto* spawner = w.world.FindObjectOfType<ScreenRandomSpawner>(true);
  w.world.Find("Balls", true)->SetActive(true);
  spawner->autoSpawn = false;
  float t = static_cast<float>(w.world.time().time);
  // No frame has run since `t` was read, so the formula and the position belong to the same
  // moment.
  EXPECT_NEAR(bubble->tempVal + bubble->amplitude * std::sin(bubble->speed * t), bubble->transform().position().y, 1e-4);
  Handle<GameObject> obj(&bubble->gameObject());
  int before = spawner->counter;
  bubble->OnTriggerEnter(w.Toucher("Head"));
  // The bubble still exists during the second before it goes, and this second touch asks for a
  // ball too.
  bubble->OnTriggerEnter(w.Toucher("Head"));
  w.Wait(1.05f);
  EXPECT_FALSE(obj) << "gone 1 s later";
  EXPECT_EQ(before + 2, spawner->counter) << "one new ball per touch";
}

}  // namespace
}  // namespace gemar::testing
