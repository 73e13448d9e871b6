// The spawner at the top of the run: its first copy after startDelay +
// spawnTime, then one every spawnTime; restarting with its object; a further
// cycle with every enabling.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "games/arcade/ski_object_spawner.h"
#include "tests/arcade/arcade_world.h"

namespace gemar::testing {
namespace {

using ::testing::ElementsAre;

// Runs `seconds` and returns the times (since `from`) at which new copies of
// the gem appeared, to the nearest tenth of a second. A copy is new at the end
// of the frame that made it: it starts sliding in the next one.
std::vector<double> SpawnTimes(ArcadeWorld& w, double from, double seconds) {
  std::vector<double> times;
  double until = w.world.time().time + seconds;
  while (w.world.time().time < until - 1e-6) {
    w.Step();
    for (auto* ski : w.world.FindObjectsOfType<SkiObject>())
      if (ski->gameObject().name == "Gem(Clone)" && !ski->started())
        times.push_back(std::round((w.world.time().time - from) * 10) / 10);
  }
  return times;
}

TEST(SkiObjectSpawner, FirstAfterDelayAndTimeThenEverySpawnTime) {
  ArcadeWorld w;
  GameObject* spawner = w.world.Find("Spawner", true);
  spawner->SetActive(true);
  double enabled = w.world.time().time;
  EXPECT_THAT(SpawnTimes(w, enabled, 7.5), ElementsAre(3.0, 5.0, 7.0));

  GameObject* copy = w.world.Find("Gem(Clone)");
  ASSERT_NE(nullptr, copy) << "a root object";
  auto* ski = copy->GetComponent<SkiObject>();
  EXPECT_EQ(w.world.Find("Target"), ski->targetPoint.get()) << "sent to the spawner's target point";
  EXPECT_NEAR(4.5f * SkiObject::kSlideRate, ski->travelTime, 0.01f) << "the first copy has slid since 3 s";
  ExpectVec({0, 2, 6}, ski->startPosition, "started at the spawner");
  ExpectVec(spawner->transform().forward(), copy->transform().forward(), "turned like the spawner");
}

TEST(SkiObjectSpawner, ItsObjectMadeInactiveAndActiveAgainStartsOver) {
  ArcadeWorld w;
  GameObject* spawner = w.world.Find("Spawner", true);
  spawner->SetActive(true);
  EXPECT_THAT(SpawnTimes(w, w.world.time().time, 4), ElementsAre(3.0));
  spawner->SetActive(false);
  EXPECT_TRUE(SpawnTimes(w, 0, 4).empty()) << "no copies while inactive";
  spawner->SetActive(true);
  EXPECT_THAT(SpawnTimes(w, w.world.time().time, 5.5), ElementsAre(3.0, 5.0)) << "the delay again";
}

TEST(SkiObjectSpawner, DisablingLeavesTheCycleAndEnablingAddsAnother) {
  ArcadeWorld w;
  GameObject* spawner = w.world.Find("Spawner", true);
  spawner->SetActive(true);
  auto* s = spawner->GetComponent<SkiObjectSpawner>();
  w.Wait(2);  // 1 s before the first copy
  s->SetEnabled(false);
  double off = w.world.time().time;
  EXPECT_THAT(SpawnTimes(w, off, 1.5), ElementsAre(1.0)) << "disabled, the cycle goes on";
  s->SetEnabled(true);  // a second cycle: its first copy 3 s from now
  EXPECT_THAT(SpawnTimes(w, off, 4), ElementsAre(3.0, 4.5, 5.0)) << "both cycles spawn";
}

TEST(SkiObjectSpawner, WithoutATemplateItSaysSoOnce) {
  ArcadeWorld w;
  GameObject* spawner = w.world.Find("Spawner", true);
  spawner->GetComponent<SkiObjectSpawner>()->templateObject = nullptr;
  spawner->SetActive(true);
  w.Wait(6);
  EXPECT_EQ(0, w.LiveNamed("Gem(Clone)"));
  EXPECT_THAT(w.Logs(), ElementsAre("SkiObjectSpawner on \"Spawner\": templateObject is not set"));
}

}  // namespace
}  // namespace gemar::testing
