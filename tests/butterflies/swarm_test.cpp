// The bug swarm and the gem's spawners: the swarm's targets, a bug's runs and
// pauses, its flat turning and its heading on its target, a tap squashing a
// bug, the region spawner's one batch, the spawn-and-replace spot and the
// positioner.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "games/butterflies/bug_swarm.h"
#include "games/butterflies/spawners.h"
#include "tests/story/story_world.h"
#include "tests/support/expect_vec.h"

namespace gemar::testing {
namespace {

// Plays each behaviour in a fresh StoryWorld, moving its clock on with Step and Wait and then
// reading transforms, flags and logs. SwarmRig hangs its bugs under a sleeping swarm, wakes it and
// steps once, so its tests begin with the targets already handed out. SpotRig does the same
// service for one spawn spot with fixed timing. Waits add up within a test, so a timed event is
// pinned down by checking shortly before and shortly after it.
struct SwarmRig {
  StoryWorld w;
  GameObject* swarmObj;
  SwarmAI* swarm;
  std::vector<BugsAI*> bugs;
  explicit SwarmRig(int n, Vec2 run = {1, 5}, Vec2 wait = {1, 5}) {
    swarmObj = w.Make("Swarm");
    swarmObj->SetActive(false);  // the bugs are listed before the swarm wakes
    swarm = w.Add<SwarmAI>(swarmObj);
    for (int i = 0; i < n; ++i) {
      GameObject* b = w.Make("Bug" + std::to_string(i + 1), swarmObj);
      auto* ai = w.Add<BugsAI>(b);
      ai->RunRange = run;
      ai->WaitRange = wait;
      bugs.push_back(ai);
      swarm->Bugs.emplace_back(ai);
    }
    swarmObj->SetActive(true);
    w.Step();
  }
};

TEST(SwarmAI, GivesEachBugANamedTargetUnderTheSwarm) {
  SwarmRig r(3);
  ASSERT_EQ(3u, r.swarm->Targets.size());
  for (int j = 0; j < 3; ++j) {
    GameObject* t = r.swarm->Targets[static_cast<size_t>(j)].Trans.get();
    ASSERT_NE(nullptr, t);
    // Names count from 1 while both lists count from 0, and bug j must hold target j.
    EXPECT_EQ("BugTarget" + std::to_string(j + 1), t->name);
    EXPECT_EQ(&r.swarmObj->transform(), t->transform().parent());
    EXPECT_EQ(t, r.bugs[static_cast<size_t>(j)]->BugTarget.get());
  }
  r.w.Wait(0.5f);
  for (auto& t : r.swarm->Targets) {
    Vec3 p = t.Trans->transform().localPosition;
    EXPECT_NE(Vec3(0, 0, 0), p) << "targets jump about the region";
    // Bounds are in the swarm's local space: up to 1 either way on x and z, and flat on y.
    EXPECT_LE(std::abs(p.x), 1);
    EXPECT_EQ(0, p.y);
    EXPECT_LE(std::abs(p.z), 1);
  }
}

// Ranges of {1, 1} take chance out of the timing: the bug runs during the first second, pauses
// during the second, and so on, so each probe falls in the middle of a phase.
TEST(BugsAI, RunsOneSecondPausesOneSecondAndNeverTilts) {
  SwarmRig r(1, {1, 1}, {1, 1});
  BugsAI* bug = r.bugs[0];
  struct Probe {
    float at;
    bool sleeping;
  };
  for (Probe p : {Probe{0.5f, false}, Probe{1.5f, true}, Probe{2.5f, false}, Probe{3.5f, true}}) {
    // Wait takes a duration while the probe names a moment, so the time already played, by the rig
    // and by earlier probes, is subtracted first.
    r.w.Wait(p.at - static_cast<float>(r.w.world.time().time) + 0.02f);
    Vec3 before = bug->transform().localPosition;
    Quat turn = bug->transform().localRotation;
    r.w.Step(3);
    EXPECT_EQ(p.sleeping, bug->Sleep) << p.at;
    if (p.sleeping) {
      EXPECT_EQ(before, bug->transform().localPosition) << "a pausing bug neither moves";
      EXPECT_EQ(turn, bug->transform().localRotation) << "nor turns";
    } else {
      EXPECT_NE(before, bug->transform().localPosition) << p.at;
    }
    Vec3 e = bug->transform().localEulerAngles();
    EXPECT_NEAR(0, e.x, 1e-3f);
    EXPECT_NEAR(0, e.z, 1e-3f);
  }
}

TEST(BugsAI, OnItsTargetItKeepsItsHeadingAndWithoutOneItRunsStraight) {
  StoryWorld w;
  GameObject* parent = w.Make("Region");
  GameObject* target = w.Make("Target", parent);
  GameObject* b = w.Make("Bug", parent);
  b->transform().SetLocalEulerAngles({0, 30, 0});
  auto* bug = w.Add<BugsAI>(b);
  bug->BugTarget = target;
  bug->SpeedRange = {0, 0};  // it stays on its target
  w.Step(2);
  // Bug and target share one spot, so the direction between them has no length; normalizing it
  // would give NaN angles, which this loop would catch.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(std::isnan(b->transform().localEulerAngles()[i]));
  EXPECT_NEAR(30, b->transform().localEulerAngles().y, 1e-3f);

  GameObject* lone = w.Make("Lone", parent);
  lone->transform().SetLocalEulerAngles({0, 90, 0});
  w.Add<BugsAI>(lone);
  w.Step(10);
  EXPECT_NEAR(90, lone->transform().localEulerAngles().y, 1e-3f);
  EXPECT_GT(lone->transform().localPosition.x, 0) << "straight along its heading";
  // Ten steps without a target leave a single message, so the warning is not repeated on each
  // step. The first bug had its target before the world stepped and adds none.
  EXPECT_EQ(1, w.LogsContaining("BugTarget is not set"));
}

TEST(BugClick, ATapRemovesTheBugAndShowsItsSplatWhereItWas) {
  StoryWorld w;
  GameObject* bug = w.Make("Bug");
  bug->transform().SetPosition({0.2f, 0, 3});
  w.Add<SphereCollider>(bug)->radius = 0.3f;
  auto* click = w.Add<BugClick>(bug);
  GameObject* splat = w.Make("Splat");
  splat->SetActive(false);
  click->splat = splat;
  click->Bug = bug;
  // The handle turns false once the bug is destroyed, where the raw pointer would be left
  // dangling.
  Handle<GameObject> alive = bug;
  w.Step();
  // Projects the bug onto the 1080 x 1920 screen, taking 30 degrees as half the vertical field of
  // view. The half width at depth 1 is tan 30 * 1080 / 1920 = 0.325, the bug lies at 0.2 / 3 =
  // 0.067, so x is 540 + 0.205 * 540, about 651. Its y is the screen's middle, 960.
  Vec3 screen{540 + 0.2f / 3 / (std::tan(glm::radians(30.0f)) * 1080 / 1920) * 540, 960, 0};
  w.Tap({screen.x, screen.y});
  EXPECT_FALSE(alive);
  EXPECT_TRUE(splat->activeSelf());
  ExpectVec({0.2f, 0, 3}, splat->transform().position());
  w.Tap({screen.x, screen.y});  // the splat: nothing happens
  EXPECT_TRUE(splat->activeSelf());
}

TEST(BugRegionSpawner, AddsOneBatchTwoToThreeSecondsAfterItStarts) {
  StoryWorld w;
  GameObject* nest = w.Make("Nest");
  auto* spawner = w.Add<BugRegionSpawner>(nest);
  GameObject* model = w.Template("Plain");
  spawner->Bug = model;
  w.Wait(1.95f);
  EXPECT_EQ(0, nest->transform().childCount());
  // The clock is now at 3.05 s, just past the latest start, so the whole batch must be there.
  w.Wait(1.1f);
  int batch = nest->transform().childCount();
  EXPECT_GE(batch, 5);
  EXPECT_LE(batch, 10);
  w.Wait(10);
  EXPECT_EQ(batch, nest->transform().childCount()) << "never again";
}

// A spot away from the origin, so a copy left at the origin would be noticed. Timing is set before
// the world first steps.
struct SpotRig {
  StoryWorld w;
  GameObject* spot;
  SpawnDespawn* s;
  explicit SpotRig(std::vector<std::string> templates) {
    spot = w.Make("Spot");
    spot->transform().SetPosition({1, 2, 3});
    s = w.Add<SpawnDespawn>(spot);
    s->spawnTemplates = w.Templates(templates);
    s->autoSpawn = true;
    s->delay = 2;
    s->repeat = 5;
  }
  GameObject* Shown() const { return s->spawnObject.get(); }
};

// The waits add up to 2.9, 3.1, 7.0, 7.2 and 8.2 s. With delay 2 and repeat 5 the copy goes at 2 +
// 5 = 7 and the next one comes at 3 + 5 = 8, which leaves the spot empty for a second.
TEST(SpawnDespawn, PlacesACopyAtThreeSecondsAndReplacesItEveryFive) {
  SpotRig r({"Glow", "Lander"});
  r.w.Wait(2.9f);
  EXPECT_EQ(nullptr, r.Shown());
  r.w.Wait(0.2f);
  // Kept as a handle so that its removal can be seen after the spot has let go of it.
  Handle<GameObject> first = r.Shown();
  ASSERT_TRUE(first);
  EXPECT_EQ(&r.spot->transform(), first->transform().parent());
  ExpectVec({1, 2, 3}, first->transform().position(), "on its spot");
  r.w.Wait(3.9f);  // 7 s
  EXPECT_TRUE(first);
  r.w.Wait(0.2f);
  EXPECT_FALSE(first) << "removed at 7 s";
  EXPECT_EQ(nullptr, r.Shown());
  r.w.Wait(1);
  EXPECT_NE(nullptr, r.Shown()) << "replaced at 8 s";
}

TEST(SpawnDespawn, WithFewerThanTwoTemplatesItPicksAmongThoseThereAre) {
  SpotRig one({"Glow"});
  one.w.Wait(3.1f);
  ASSERT_NE(nullptr, one.Shown());
  EXPECT_EQ("Glow(Clone)", one.Shown()->name);
  EXPECT_EQ(1, one.w.LogsContaining("fewer than two templates"));
  // With no template at all the spot stays empty past the moment a copy was due.
  SpotRig none({});
  none.w.Wait(3.1f);
  EXPECT_EQ(nullptr, none.Shown());
}

TEST(TargetPositioner, HidesItsObjectUntilTheMarkerIsFoundThenBringsItThere) {
  StoryWorld w;
  GameObject* flock = w.Make("Flock");
  GameObject* at = w.Make("Positioner");
  at->transform().SetPosition({0, 1, 4});
  auto* p = w.Add<TargetPositioner>(at);
  p->mainObject = flock;
  w.Step();
  EXPECT_FALSE(flock->activeSelf());
  // Losing a marker that was never found must leave the flock hidden.
  p->TargetLost();
  EXPECT_FALSE(flock->activeSelf());
  p->TargetFound();
  EXPECT_TRUE(flock->activeSelf());
  ExpectVec({0, 1, 4}, flock->transform().position());
}

}  // namespace
}  // namespace gemar::testing
