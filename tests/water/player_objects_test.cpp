// The wand and the fire ball: when the lives change (half a second after each
// touch), when the game ends and where it goes; touches that cannot score.
#include <gtest/gtest.h>

#include "games/scoring/score_manager.h"
#include "games/water/fire_ball.h"
#include "games/water/ice_wand.h"
#include "tests/water/water_world.h"

namespace gemar::testing {
namespace {

// Only the test touches the player's object: the scene's own spawners and shards stay still.
void QuietScene(WaterWorld& w) {
  for (const char* name : {"Spawners", "Shards"})
    if (GameObject* o = w.world.Find(name)) o->SetActive(false);
}

// Touches "E" (a spark) and "G" (a good catch) at the given times; the wand's
// lives half a second after the last touch, and whether the game ended.
TEST(IceWand, LivesFollowTheTouchesHalfASecondLater) {
  struct Case {
    const char* touches;
    int lives;
    bool over;
  } cases[] = {
      {"EEEE", 1, false}, {"EEEEE", 0, true}, {"EEEEG", 2, false}, {"EEEEGEE", 0, true}, {"GG", 7, false}, {"", 5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.touches);
    WaterWorld w;
    ASSERT_TRUE(w.Load("Scenes/Water/WaterElectric"));
    w.Step();
    QuietScene(w);
    IceWand* wand = w.world.FindObjectOfType<IceWand>();
    Collider& spark = w.Toucher("Spark", "Enemy");
    Collider& drop = w.Toucher("Drop");
    for (const char* t = c.touches; *t; ++t) {
      wand->OnTriggerEnter(*t == 'E' ? spark : drop);
      w.Wait(0.3f);  // touches under 0.5 s apart: each keeps its own delayed call
    }
    w.Wait(0.5f);
    w.Step(2);
    if (c.over) {
      EXPECT_EQ("98 - Score", w.ActiveScene()) << "the next scene of the build list";
      continue;
    }
    EXPECT_EQ("WaterElectric", w.ActiveScene());
    EXPECT_EQ(c.lives, wand->lives);
    EXPECT_EQ(c.lives - 1, wand->negativeHitLimit) << "they move together";
    EXPECT_EQ(std::to_string(c.lives), w.world.Find("Canvas/Lives/Value")->GetComponent<Text>()->text);
  }
}

TEST(IceWand, TheTextChangesOnlyHalfASecondAfterTheTouch) {
  WaterWorld w;
  ASSERT_TRUE(w.Load("Scenes/Water/WaterElectric"));
  w.Step();
  QuietScene(w);
  IceWand* wand = w.world.FindObjectOfType<IceWand>();
  Text* shown = w.world.Find("Canvas/Lives/Value")->GetComponent<Text>();
  wand->OnTriggerEnter(w.Toucher("Spark", "Enemy"));
  EXPECT_EQ(4, wand->lives) << "counted at once";
  w.Wait(0.45f);
  EXPECT_EQ("5", shown->text);
  w.Wait(0.1f);
  EXPECT_EQ("4", shown->text);
  EXPECT_EQ(1, w.LiveNamed("Zap(Clone)")) << "the electric effect on the wand";
}

TEST(FireBall, SparksCostPointsAndOrbsGiveTheirValueLater) {
  WaterWorld w;
  ASSERT_TRUE(w.Load("Scenes/Water/FireBall"));
  w.Step();
  QuietScene(w);
  FireBall* ball = w.world.FindObjectOfType<FireBall>();
  Collider& spark = w.Toucher("Spark", "Enemy");
  ball->OnTriggerEnter(spark);
  EXPECT_EQ(-1, ScoreManager::score) << "a point at once";
  ball->OnTriggerEnter(w.Orb(3));
  EXPECT_EQ(-1, ScoreManager::score);
  w.Wait(0.55f);
  EXPECT_EQ(2, ScoreManager::score) << "the orb's value half a second later";
  EXPECT_EQ(2, ball->negativeHitLimit) << "one allowed hit back";
  // A crystal (no FireObject, not a spark) is ignored instead of faulting.
  ball->OnTriggerEnter(w.Toucher("Crystal"));
  w.Wait(0.6f);
  EXPECT_EQ(2, ScoreManager::score);
  EXPECT_EQ(2, ball->negativeHitLimit);
  // Three sparks more: the Pong result screen, with the points just played.
  for (int i = 0; i < 3; ++i) ball->OnTriggerEnter(spark);
  EXPECT_EQ(-1, ScoreManager::score);
  w.Wait(0.55f);
  w.Step(2);
  EXPECT_EQ("Scenes/Pong/99 - Score", w.world.scenes().GetActiveScene().path);
  EXPECT_EQ("-1", w.world.Find("Canvas/Points/Value")->GetComponent<Text>()->text);
}

}  // namespace
}  // namespace gemar::testing
