// The random spawner in front of the camera: where a spawn lands (a whole
// screen pixel, twice the near-clip distance away, turned like the camera),
// the effect half a second before a score-triggered spawn, and its marker rules.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "games/scoring/spawn_manager.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/screen.h"
#include "tests/arcade/arcade_world.h"

namespace gemar::testing {
namespace {

// The camera sits off the origin and is tilted on two axes, so a spawn that ignored its position
// or rotation would fail the checks. The near plane at 0.2 makes the expected spawn depth 0.4. A
// frame runs once all fields are set, before a test uses the spawner.
struct SpawnRig {
  Camera* camera = nullptr;
  SpawnManager* spawner = nullptr;
  explicit SpawnRig(ArcadeWorld& w) {
    camera = Camera::main(w.world);
    camera->transform().SetPosition({1, 2, -3});
    camera->transform().SetRotation(math::Euler({10, 30, 0}));
    camera->nearClipPlane = 0.2f;
    GameObject* o = w.Make("Spawner");
    spawner = w.Add<SpawnManager>(o);
    spawner->objectTemplates = {w.Template("Gem"), w.Template("Snowball")};
    spawner->spawnEffect = true;
    spawner->effectTemplate = w.Template("Sparkle");
    w.Step();
  }
};

// Matches live objects by the clone names of the rig's two templates, so effect copies
// ("Sparkle(Clone)") are not counted. A template added to the rig needs its name here too. The
// pointers are borrowed from the world's object list.
std::vector<GameObject*> Copies(ArcadeWorld& w) {
  std::vector<GameObject*> out;
  for (auto& o : w.world.objects())
    if (o->alive() && (o->name == "Gem(Clone)" || o->name == "Snowball(Clone)")) out.push_back(o.get());
  return out;
}

TEST(SpawnManager, SpawnsOnAScreenPixelTwiceTheNearPlaneAwayTurnedLikeTheCamera) {
  ArcadeWorld w;
  SpawnRig r(w);
  // Forty spawns make the later check for both templates dependable: with an even pick, the chance
  // that all forty are alike is 2 in 2^40.
  for (int i = 0; i < 40; ++i) r.spawner->SpawnRandom();
  auto copies = Copies(w);
  ASSERT_EQ(40u, copies.size());
  std::set<std::string> picked;
  for (GameObject* copy : copies) {
    picked.insert(copy->name);
    // Projecting the world position back to the screen gives the pixel in x and y and the depth in
    // z. The pixel checks allow 0.01 for float rounding on the way there and back.
    Vec3 screen = r.camera->WorldToScreenPoint(copy->transform().position());
    EXPECT_NEAR(0.4f, screen.z, 1e-4f) << "2 x near";
    EXPECT_NEAR(std::round(screen.x), screen.x, 0.01f) << "a whole pixel";
    EXPECT_NEAR(std::round(screen.y), screen.y, 0.01f);
    EXPECT_GE(screen.x, -0.01f);
    EXPECT_LE(screen.x, Screen::width() - 1 + 0.01f);
    EXPECT_GE(screen.y, -0.01f);
    EXPECT_LE(screen.y, Screen::height() - 1 + 0.01f);
    // Forward alone would leave a roll around the view axis unnoticed; forward and up together fix
    // the whole rotation.
    ExpectVec(r.camera->transform().forward(), copy->transform().forward(), "turned like the camera");
    ExpectVec(r.camera->transform().up(), copy->transform().up());
  }
  EXPECT_EQ(2u, picked.size()) << "either template";
}

TEST(SpawnManager, TheScoreSpawnComesHalfASecondAfterItsEffect) {
  ArcadeWorld w;
  SpawnRig r(w);
  r.spawner->SpawnThreeBalls();
  GameObject* effect = w.world.Find("Sparkle(Clone)");
  ASSERT_NE(nullptr, effect);
  Vec3 front = r.camera->transform().position() + r.camera->transform().forward();
  ExpectVec(front, effect->transform().position(), "1 unit in front of the camera");
  // The camera is pitched and yawed, so a world forward of +z shows that the effect does not take
  // over its rotation.
  ExpectVec({0, 0, 1}, effect->transform().forward(), "unrotated");
  EXPECT_TRUE(Copies(w).empty());
  // The two waits bracket the half second: nothing at 0.45 s, one object at 0.55 s.
  w.Wait(0.45f);
  EXPECT_TRUE(Copies(w).empty());
  w.Wait(0.1f);
  EXPECT_EQ(1u, Copies(w).size()) << "one object per call";
}

TEST(SpawnManager, WithoutTheEffectOnlyTheSpawn) {
  ArcadeWorld w;
  SpawnRig r(w);
  r.spawner->spawnEffect = false;
  r.spawner->SpawnThreeBalls();
  // Longer than the half-second delay, so the spawn is counted whether it comes at once or later.
  w.Wait(0.6f);
  EXPECT_EQ(0, w.LiveNamed("Sparkle(Clone)"));
  EXPECT_EQ(1u, Copies(w).size());
}

TEST(SpawnManager, IsNotSubscribedToTheTrackerButSpawnsWhenAFindIsDelivered) {
  ArcadeWorld w;
  GameObject* marker = w.Make("ImageTarget");
  // Inactive while it is put together, so the handler parts, the template list and the disabled
  // mesh are all in place before the marker first becomes active.
  marker->SetActive(false);
  w.Add<ImageTarget>(marker);
  auto* spawner = w.Add<SpawnManager>(marker);
  spawner->objectTemplates = {w.Template("Gem")};
  GameObject* content = w.Make("Content", marker);
  auto* mesh = w.Add<MeshRenderer>(content);
  mesh->SetEnabled(false);
  marker->SetActive(true);
  w.Step();
  w.Marker(TrackingStatus::Tracked);
  EXPECT_TRUE(Copies(w).empty()) << "the tracker's reports do not reach it";
  EXPECT_FALSE(mesh->enabled());

  spawner->OnMarkerFound();  // delivered by other means
  EXPECT_TRUE(mesh->enabled()) << "the base shows the marker content";
  EXPECT_EQ(1u, Copies(w).size()) << "and one spawn";
}

}  // namespace
}  // namespace gemar::testing
