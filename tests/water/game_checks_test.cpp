// What `gemar check` says about the water and arcade games' pieces: templates
// that cannot take a target or be pushed, empty lists, win and lose paths
// outside the build list, and scorers, heads, balls and arrows missing the
// piece of the scene they work with.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "games/arcade/arrows.h"
#include "games/arcade/dragon.h"
#include "games/arcade/floating_ball.h"
#include "games/arcade/meteors.h"
#include "games/arcade/simple_ball.h"
#include "games/water/cristal.h"
#include "games/water/object_spawners.h"
#include "games/water/spawn_manager_script.h"
#include "games/water/stats_script.h"
#include "platform/physics/rigidbody.h"
#include "tests/water/water_world.h"

namespace gemar::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The checked scene is the test world's objects; scenes of the build list are
// the app's.
class Problems : public CheckContext {
 public:
  // Holds a reference to the world, so it may not outlive it; Check makes one for a single run and
  // drops it.
  explicit Problems(const World& w) : world(w) {}
  // Keeps only the text and drops the component, as each run checks just one.
  void Problem(const Component&, const std::string& message) override { found.push_back(message); }
  // Stands in for a build list without loading one: whatever starts with "Scenes/" exists, except
  // the one path kept as the bad example.
  bool SceneExists(const std::string& path) const override { return path.rfind("Scenes/", 0) == 0 && path != "Scenes/Nowhere"; }
  int BuildIndex() const override { return 0; }
  int BuildCount() const override { return 1; }
  // Hands out the world's own list, so checks that search the scene see whatever the test has made
  // up to that moment.
  const std::vector<std::unique_ptr<GameObject>>* SceneObjects() const override { return &world.objects(); }
  const World& world;
  std::vector<std::string> found;
};

// Runs the checks registered for the component's type and returns the messages in the order they
// came. Each call starts with an empty list, so a component can be checked again after the scene
// was changed.
std::vector<std::string> Check(const Component& c) {
  Problems p(c.world());
  c.type().RunChecks(c, p);
  return p.found;
}

TEST(GameChecks, TemplatesAndListsTheBehavioursNeed) {
  WaterWorld w;
  auto* spawner = w.Add<FireObjectSpawner>(w.Make("Spawner"));
  spawner->templateObject = w.Make("Plain");
  // ElementsAre wants exactly these messages in this order; an additional problem fails the test
  // as surely as a missing one.
  EXPECT_THAT(Check(*spawner), ElementsAre("templateObject has no FireObject to hand the target to"));
  auto* thrower = w.Add<SpawnManagerScript>(w.Make("Thrower"));
  EXPECT_THAT(Check(*thrower), ElementsAre("objectTemplates is empty: there is nothing to throw",
                                           "the scene has no stats script to start and count the hits"));
  auto* manager = w.Add<CristalManager>(w.Make("Crystals"));
  EXPECT_THAT(Check(*manager), ElementsAre("spawnPoints is empty: there is nowhere to place a crystal"));
  auto* sky = w.Add<MeteorSpawner>(w.Make("Sky"));
  sky->objectToSpawn = w.Make("Rock");
  EXPECT_THAT(Check(*sky), ElementsAre("objectToSpawn has no Rigidbody to push", "objectToSpawn has no MeteorObject"));
  // Adding the two missing components clears both messages and brings up the next one: the sound
  // can only be asked for once there is a MeteorObject to hold it.
  w.Add<Rigidbody>(sky->objectToSpawn.get());
  w.Add<MeteorObject>(sky->objectToSpawn.get());
  EXPECT_THAT(Check(*sky), ElementsAre("objectToSpawn's MeteorObject has no targetSound"));
}

TEST(GameChecks, WinAndLosePathsMustBeScenesOfTheBuildList) {
  WaterWorld w;
  auto* stats = w.Add<StatsScript>(w.Make("Stats"));
  // One path is set but unknown, the other left empty. The two mistakes have messages of their
  // own.
  stats->scenePathWin = "Scenes/Nowhere";
  EXPECT_THAT(Check(*stats), ElementsAre("scenePathWin \"Scenes/Nowhere\" is not a scene of the build list",
                                         "scenePathLose is not set"));
  stats->scenePathWin = "Scenes/Water/GemChestWin";
  stats->scenePathLose = "Scenes/Water/GemChestLose";
  EXPECT_THAT(Check(*stats), IsEmpty());
}

TEST(GameChecks, PiecesMissingWhatTheyWorkWith) {
  WaterWorld w;
  // The objects of this test pile up in one world, so order matters: each check must run before
  // the piece it misses is made.
  auto* cristal = w.Add<Cristal>(w.Make("Crystal"));
  EXPECT_THAT(Check(*cristal), ElementsAre("the scene has no ScoreManager to give the point",
                                           "the scene has no Timer to give the extra seconds",
                                           "the scene has no CristalManager to place the next crystal"));
  EXPECT_THAT(Check(*w.Add<SimpleBall>(w.Make("Ball"))), ElementsAre("the scene has no ScoreManager to score the ball"));
  EXPECT_THAT(Check(*w.Add<DragonHead>(w.Make("Head"))),
              ElementsAre("has no DragonAdvanced on its object or above it to eat with"));
  EXPECT_THAT(Check(*w.Add<FloatingBall>(w.Make("Bubble"))),
              ElementsAre("the scene has no ScreenRandomSpawner to place a new ball"));
  EXPECT_THAT(Check(*w.Add<Arrow>(w.Make("Arrow"))), ElementsAre("the scene has no Rotate_the_object for the arrow to turn"));
  // With the pieces in the scene, all is well.
  GameObject* dragon = w.Make("Dragon");
  w.Add<DragonAdvanced>(dragon);
  // This second head hangs below the object with DragonAdvanced, which covers the "above it" half
  // of the rule. The first head has no such parent.
  auto* head = w.Add<DragonHead>(w.Make("Head", dragon));
  w.Add<Rotate_the_object>(w.Make("Heart"));
  EXPECT_THAT(Check(*head), IsEmpty());
  // The same arrow that was reported above; only the Rotate_the_object made since then has changed
  // its result.
  EXPECT_THAT(Check(*w.world.FindObjectOfType<Arrow>()), IsEmpty());
}

}  // namespace
}  // namespace gemar::testing
