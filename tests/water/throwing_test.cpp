// The crystal hunt, the countdown and its full-second win, the throwers and
// the gem's first report, the targets and "wrong" names, and slicing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "games/scoring/score_manager.h"
#include "games/scoring/timer.h"
#include "games/water/chest_sound_events.h"
#include "games/water/cristal.h"
#include "games/water/hit_effect_spawners.h"
#include "games/water/hit_objects.h"
#include "games/water/spawn_manager_script.h"
#include "games/water/stats_script.h"
#include "platform/anim/animator.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/expect_vec.h"
#include "tests/water/water_world.h"

namespace gemar::testing {
namespace {

// Plays the water games in their real scenes: each test loads one, steps once so the scripts
// start, then calls their entry points or reports a marker, lets game time pass and reads scores,
// texts, effects or the active scene. Objects are looked up by path or type, so renaming things in
// the scenes breaks these tests. Waits end just before and just after the moment an event is due,
// which pins its time from both sides. Scores are static, so they are read without an instance.
TEST(Cristal, EachTouchScoresAddsTimeAndPlacesTheNextInTurn) {
  WaterWorld w;
  ASSERT_TRUE(w.Load("Scenes/Water/WaterElectric"));
  w.Step();
  auto* manager = w.world.FindObjectOfType<CristalManager>();
  // With two points, two touches are enough to see the index wrap round.
  manager->spawnPoints.resize(2);  // two points: 1, then 0, then 1 ...
  Cristal* first = w.world.Find("Crystals/First")->GetComponent<Cristal>();
  Timer* clock = w.world.FindObjectOfType<Timer>();
  w.Wait(5);
  float before = clock->timer;
  Collider& wand = w.Toucher("Wand");
  first->OnTriggerEnter(wand);
  first->OnTriggerEnter(wand);  // touched twice within its 3 s
  EXPECT_EQ(2, ScoreManager::score);
  // 5 s for each of the two touches.
  EXPECT_NEAR(before + 10, clock->timer, 1e-3);
  EXPECT_EQ(0, manager->currentId) << "point 1, then round to 0";
  w.Step();
  // Relies on the crystals being listed in the order they were made: the first copy belongs at
  // point 1, which is B, the second at point 0, which is A.
  std::vector<Vec3> placed;
  for (auto* c : w.world.FindObjectsOfType<Cristal>())
    if (c != first) placed.push_back(c->transform().localPosition);
  ASSERT_EQ(2u, placed.size());
  ExpectVec(w.world.Find("Crystals/Points/B")->transform().localPosition, placed[0]);
  ExpectVec(w.world.Find("Crystals/Points/A")->transform().localPosition, placed[1]);
  EXPECT_FALSE(first->gameObject().GetComponentInChildren<Renderer>()->enabled()) << "it disappears";
  // The touched crystal is only hidden at first and lives on for 3 s, which is why it could be
  // touched twice. The handle shows when it is really gone.
  Handle<GameObject> gone(&first->gameObject());
  w.Wait(3.05f);
  EXPECT_FALSE(gone);
}

// Hits at given seconds after the start; where the game goes and when.
TEST(StatsScript, TheWinIsSeenAtTheNextFullSecond) {
  // The game lasts 60 s and looks at the hits once a second. Ten hits at 17.5 s are therefore seen
  // at 18 s, and ten at 59.5 s just in time at 60 s. Nine are one too few, so the clock runs out.
  struct Case {
    int hits;
    float hitsAt;     // all the hits come at this time
    float loadAt;     // when a scene is asked for
    const char* scene;
  } cases[] = {
      {10, 17.5f, 18, "GemChestWin"},   // 10 hits at 42.5 s left: the next full second
      {10, 59.5f, 60, "GemChestWin"},   // in the last second still wins
      {9, 1, 60, "GemChestLose"},
      {0, 0, 60, "GemChestLose"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.hits << " at " << c.hitsAt);
    WaterWorld w;
    ASSERT_TRUE(w.Load("Scenes/Water/GemChest"));
    w.Step();
    StatsScript* stats = w.world.FindObjectOfType<StatsScript>(true);
    stats->StartGame();
    // A second start must not set off a second countdown, which would upset the load times below.
    stats->StartGame();  // once only
    Text* time = w.world.Find("Canvas/Stats/Time/Value")->GetComponent<Text>();
    EXPECT_EQ("60", time->text) << "as soon as it starts";
    EXPECT_TRUE(w.world.Find("Canvas/Stats")->activeSelf());
    w.Wait(c.hitsAt);
    for (int i = 0; i < c.hits; ++i) stats->IncreaseHitCount();
    // Ends 0.1 s before the load is due: 17.5 + 0.4 = 17.9 s in the first row. The wait after it
    // ends at 18.1 s. By then the scene has been replaced, so stats and time are not used any
    // more.
    w.Wait(c.loadAt - c.hitsAt - 0.1f);
    EXPECT_EQ("GemChest", w.ActiveScene());
    w.Wait(0.2f);
    EXPECT_EQ(c.scene, w.ActiveScene());
  }
}

TEST(SpawnManagerScript, ThrowsOnlyAfterTheGemWasFoundAndWhileItIsShown) {
  WaterWorld w;
  ASSERT_TRUE(w.Load("Scenes/Water/GemChest"));
  w.Step();
  // Thrown gems stay for the count.
  for (auto& t : w.world.templates())
    if (auto* timed = t->GetComponent<DestroyByTime>()) timed->timeDelay = 1000;
  auto count = [&] {
    int n = 0;
    for (auto* h : w.world.FindObjectsOfType<HitObjectScript>(true)) n += h != nullptr;
    return n;
  };
  // The pool's collider is on as the scene left it, but no report has come.
  w.Wait(3);
  EXPECT_EQ(0, count()) << "nothing thrown before the gem was seen";
  EXPECT_FALSE(w.world.FindObjectOfType<StatsScript>(true)->started);
  w.Marker(TrackingStatus::Tracked, "ImageTarget", true, {0, -0.35f, 2});
  w.Wait(0.7f);
  EXPECT_EQ(0, count());
  w.Wait(0.1f);
  EXPECT_EQ(1, count()) << "the first after 0.75 s";
  // 2.9 s after the gem was seen: throws came at 0.75, 1.75 and 2.75 s.
  w.Wait(2.1f);
  EXPECT_EQ(3, count()) << "then one a second";
  w.Marker(TrackingStatus::NoPose, "ImageTarget");
  w.Wait(3);
  EXPECT_EQ(3, count()) << "losing the gem stops the throwing at once";
  // Finding the gem again starts the routine afresh: nothing at 0.7 s, a throw by 0.8 s.
  w.Marker(TrackingStatus::Tracked, "ImageTarget", true, {0, -0.35f, 2});
  w.Wait(0.7f);
  EXPECT_EQ(3, count());
  w.Wait(0.1f);
  EXPECT_EQ(4, count()) << "and it resumes with the first delay";
}

TEST(HitTargets, WrongNamesTakeAHitAwayAndOthersAddOne) {
  // The rows show how names are matched: "wrong" counts anywhere in the name, so "awrongone" costs
  // a hit, but only in lower case and in one piece, so "Wrong" and "wron g" are good catches. The
  // counter may go below zero.
  struct Case {
    const char* name;
    int hits;
  } cases[] = {{"BlueGem(Clone)", 1}, {"wrongStone(Clone)", -1}, {"Wrong", 1}, {"awrongone", -1}, {"wron g", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WaterWorld w;
    ASSERT_TRUE(w.Load("Scenes/Water/GemChest"));
    w.Step();
    auto* pool = w.world.FindObjectOfType<HitEffectSpawnerScript>();
    auto* stats = w.world.FindObjectOfType<StatsScript>(true);
    pool->OnTriggerEnter(w.Toucher(c.name));
    EXPECT_EQ(c.hits, stats->hitCounter);
    EXPECT_EQ(std::to_string(c.hits), w.world.Find("Canvas/Stats/Hits/Value", true)->GetComponent<Text>()->text);
    // Each touch leaves exactly one effect, Splash for a good catch or Murk for a wrong one.
    EXPECT_EQ(c.hits > 0 ? 1 : 0, w.LiveNamed("Splash(Clone)"));
    EXPECT_EQ(c.hits < 0 ? 1 : 0, w.LiveNamed("Murk(Clone)"));
    // The chest swells only for a good one.
    auto* chest = w.world.FindObjectOfType<ChestHitEffectSpawnerScript>();
    chest->OnTriggerEnter(w.Toucher(c.name));
    // Gives the animator time to act on the touch before its state is read.
    w.Step(2);
    EXPECT_EQ(c.hits > 0 ? "scale" : "rest", chest->animator->CurrentStateName(0));
  }
}

TEST(HitObjectScriptIce, ASliceScoresOrCostsALifeOnceAndPiecesBumpingDoNot) {
  WaterWorld w;
  ASSERT_TRUE(w.Load("Scenes/Water/IceSlicer"));
  w.Step();
  auto* manager = w.world.FindObjectOfType<ScoreManager>();
  auto piece = [&](GeodType type) {
    GameObject* o = w.Make("Piece");
    w.Add<SphereCollider>(o);
    // Without gravity the velocity checked below is the throw alone.
    w.Add<Rigidbody>(o)->useGravity = false;
    auto* p = w.Add<HitObjectScriptIce>(o);
    p->type = type;
    p->value = 2;
    p->sliceEffect = w.Template("Frost");
    return p;
  };
  HitObjectScriptIce* good = piece(GeodType::Positive);
  HitObjectScriptIce* bad = piece(GeodType::Negative);
  w.Step();
  GameObject* sword = w.world.Find("ImageTarget/Sword");
  // Only the collider is filled in; it is all the script is given to tell the sword from another
  // piece.
  Collision bySword;
  bySword.collider = sword->GetComponent<Collider>();
  Collision byPiece;
  byPiece.collider = bad->gameObject().GetComponent<Collider>();
  good->OnCollisionEnter(byPiece);
  EXPECT_EQ(0, ScoreManager::score) << "two pieces bumping is no slice";
  // The bump must not use up the piece: its collider stays on, so the sword can still slice it.
  EXPECT_TRUE(good->gameObject().GetComponent<Collider>()->enabled());
  good->OnCollisionEnter(bySword);
  EXPECT_EQ(2, ScoreManager::score);
  EXPECT_FALSE(good->gameObject().GetComponent<Collider>()->enabled()) << "sliced once";
  // The speed is kThrow, against the direction the piece was travelling in.
  ExpectVec(-good->direction * HitObjectScriptIce::kThrow, good->gameObject().GetComponent<Rigidbody>()->velocity,
            "it flies back");
  // The 2 stands for the children the sword has besides the effect; giving it more in the scene
  // means changing this number.
  EXPECT_EQ(1, sword->transform().childCount() - 2) << "the slice effect on the sword";
  // A negative piece takes a life where the positive one gave its value of 2 as points.
  bad->OnCollisionEnter(bySword);
  EXPECT_EQ(2, manager->livesCount);
}

}  // namespace
}  // namespace gemar::testing
