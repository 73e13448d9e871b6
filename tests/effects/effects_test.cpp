// Effect utilities: projector sequences, follower speeds, particle collisions
// and the sounds they make, particle birth sounds, shared seeds.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "effects/motion_effects.h"
#include "effects/particle_effects.h"
#include "effects/particle_sounds.h"
#include "effects/projector_material_changer.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "tests/support/test_world.h"
#include "tests/support/wav.h"

namespace gemar::testing {
namespace {

// The material float after each frame at 60 frames a second, sampled at times.
TEST(ProjectorMaterialChanger, Sequences) {
  // The entries of `at` must be in rising time order, because the clock only steps forward and
  // each sample carries on from the one before.
  struct Case {
    const char* name;
    bool opacity, plusAndMinus;
    const char* property;
    std::vector<std::pair<float, float>> at;  // seconds, value
  } cases[] = {
      {"opacity, in and out", true, true, "_Opacity", {{0.1f, 0.5f}, {0.21f, 0.88f}, {1.0f, 0.44f}, {1.8f, 0}, {3, 0}}},
      {"opacity, out", true, false, "_Opacity", {{0.5f, 0.75f}, {1.0f, 0.5f}, {2.0f, 0}, {3, 0}}},
      {"circle", false, false, "_MoveCirle", {{1.0f, 2.005f}, {2.0f, 4}, {3.0f, 2.0f}, {4.0f, 0.01f}, {6.0f, 0.01f}}},
  };
  // Each case gets a world of its own, so neither the clock nor the material carries over from the
  // sequence before.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld t;
    GameObject* obj = t.Make("Spot");
    auto* projector = t.Add<Projector>(obj);
    projector->material.name = "Circle";
    auto* p = t.Add<ProjectorMaterialChanger>(obj);
    p->opacity = c.opacity;
    p->PlusAndMinus = c.plusAndMinus;
    double start = t.world.time().time;  // the first frame starts it and runs its first step
    t.Step();
    EXPECT_EQ("Circle (Instance)", projector->material.name);
    for (auto [when, value] : c.at) {
      while (t.world.time().time - start < when - 1e-4) t.Step();
      // The tolerance has to absorb the frame grid. The circle climbs from about 2 to 4 within a
      // second, which is 2 / 60 = 0.033 a frame, so a sample one frame early or late still passes.
      EXPECT_NEAR(value, projector->material.GetFloat(c.property), 0.04f) << "at " << when;
    }
  }
}

TEST(TargetFollow, SpeedsByDistance) {
  struct Case {
    float maxDistance, distance, speed, multiplier, expected;
  } cases[] = {
      {1, 0.5f, 2, 3, 2},   // nearer than maxDistance: its own speed
      {1, 1, 2, 3, 6},      // at maxDistance: scaled
      {1, 2, 2, 3, 12},     // twice as far: twice speed × multiplier
      {0, 5, 2, 3, 2},      // no usable maxDistance: no scaling (no division by zero)
      {-1, 5, 2, 3, 2},
  };
  // SpeedAt is given the distance directly, so the follower needs no world, body or target here.
  // From maxDistance on, the result is speed × multiplier × distance / maxDistance: 2 × 3 × 2 / 1
  // = 12 in the third case. The speed therefore leaps from 2 to 6 on reaching maxDistance instead
  // of growing smoothly.
  for (auto& c : cases) {
    TargetFollow f;
    f.maxDistance = c.maxDistance;
    f.speed = c.speed;
    f.speedMultiplyer = c.multiplier;
    EXPECT_FLOAT_EQ(c.expected, f.SpeedAt(c.distance, 0)) << c.maxDistance << " " << c.distance;
  }
}

TEST(TargetFollow, SteersItsBodyAndKeepsItsRotationAtTheTarget) {
  TestWorld t;
  GameObject* target = t.Make("Flower");
  target->transform().SetPosition({0, 0, 4});
  GameObject* bee = t.Make("Bee");
  auto* body = t.Add<Rigidbody>(bee);
  // Without gravity the velocity read below comes from the follower alone.
  body->useGravity = false;
  auto* f = t.Add<TargetFollow>(bee);
  f->targetObject = target;
  f->rotationSpeed = 1000;
  t.Step();
  // The 4 is the distance to the flower. Speed, multiplier and maxDistance are left at their
  // defaults, so changing a default shifts this expectation.
  EXPECT_NEAR(4 * 1 * 1 / 1.0f, glm::length(body->velocity), 0.2f);
  EXPECT_GT(body->velocity.z, 0);
  // With steering off and the velocity zeroed the bee stays put, so the flower can be set exactly
  // on it. The direction to the target then has no length, and no heading can be taken from it.
  f->movingAvalable = false;
  body->velocity = {0, 0, 0};
  t.Step();
  target->transform().SetPosition(bee->transform().position());
  Quat before = bee->transform().rotation();
  t.Step();
  // The quaternions are compared component by component. A NaN from a zero direction fails as
  // well, since it lies within no tolerance.
  EXPECT_NEAR(0, glm::length(glm::vec4(bee->transform().rotation().x - before.x, bee->transform().rotation().y - before.y,
                                       bee->transform().rotation().z - before.z, bee->transform().rotation().w - before.w)),
              1e-5f);
}

class ParticleEffects : public ::testing::Test {
 protected:
  // At 60 frames a second this rate gives one birth a frame. With no speed and a lifetime of 10 s
  // the particles stay where they were born and outlast the tests, so particleCount() is births
  // minus kills.
  ParticleSystem* Effect(const std::string& name, Vec3 at, bool collision) {
    GameObject* obj = t.Make(name);
    obj->transform().SetPosition(at);
    auto* ps = t.Add<ParticleSystem>(obj);
    ps->rateOverTime = 60;
    ps->startSpeed = 0;
    ps->startLifetime = 10;
    ps->collision = collision;
    return ps;
  }
  // The box keeps its default size, so a wall placed at an effect's own position takes in the
  // particles as they are born.
  GameObject* Wall(const std::string& name, Vec3 at, bool trigger = false, int layer = 0) {
    GameObject* obj = t.Make(name);
    obj->layer = layer;
    obj->transform().SetPosition(at);
    auto* box = t.Add<BoxCollider>(obj);
    box->isTrigger = trigger;
    return obj;
  }
  TestWorld t;
};

TEST_F(ParticleEffects, CollisionsKillParticlesAndTellBothSidesOncePerFrame) {
  struct Case {
    const char* name;
    bool collision;
    int collidesWith;
    int wallLayer;
    bool hits;
  } cases[] = {
      {"collisions on", true, -1, 0, true},
      {"collisions off", false, -1, 0, false},
      {"other layer", true, 1 << 2, 0, false},
      {"its layer", true, 1 << 3, 3, true},
  };
  // collidesWith is a bit mask of layers: -1 has all bits set, 1 << 2 leaves out a wall on layer
  // 0, and 1 << 3 matches a wall on layer 3. A fresh world for each case keeps hits of earlier
  // cases out of the trace.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    GameObject* obj = w.Make("Fire");
    auto* ps = w.Add<ParticleSystem>(obj);
    ps->rateOverTime = 120;
    ps->startSpeed = 0;
    ps->startLifetime = 10;
    ps->collision = c.collision;
    ps->collidesWith = c.collidesWith;
    w.Add<ParticleCollision>(obj);
    GameObject* wall = w.Make("Wall");
    wall->layer = c.wallLayer;
    w.Add<BoxCollider>(wall);
    w.Add<ParticleCollision>(wall);
    w.Step(10);
    int hits = 0;
    for (auto& e : w.world.trace().events()) hits += e.Get("text") == "hit";
    // Two particles a frame die in the wall; each side hears it once per frame.
    EXPECT_EQ(c.hits ? 20 : 0, hits);
    // The two 20s count different things: hits are 10 frames × 2 listening sides, while survivors
    // are 10 frames × 2 births at 120 a second.
    EXPECT_EQ(c.hits ? 0 : 20, ps->particleCount());
  }
}

TEST_F(ParticleEffects, TriggerVolumesReportEntriesOnly) {
  ParticleSystem* ps = Effect("Mist", {0, 0, 0}, false);
  // Collisions stay off, so hits can only come from the trigger. The pool carries no
  // ParticleCollision, which leaves one listener: 5 frames × 1 hit.
  ps->trigger = true;
  t.Add<ParticleCollision>(&ps->gameObject());
  Wall("Pool", {0, 0, 0}, true);
  t.Step(5);
  int hits = 0;
  for (auto& e : t.world.trace().events()) hits += e.Get("text") == "hit";
  EXPECT_EQ(5, hits) << "new particles enter every frame";
  EXPECT_EQ(5, ps->particleCount()) << "a trigger kills nothing";
}

TEST_F(ParticleEffects, BornSoundsComeOneFrameAfterEachStartAFiftiethApart) {
  // The process id in the name keeps test processes running side by side out of each other's
  // files.
  auto dir = std::filesystem::temp_directory_path() / ("gemar_effects-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  WriteWav((dir / "pop.wav").string(), 0.1f);
  std::string error;
  ClipRef pop = AudioClip::Load((dir / "pop.wav").string(), "audio/pop.wav", error);
  ParticleSystem* ps = Effect("Sparks", {0, 0, 0}, false);
  // No births in the first frame, so the sound system is already running when the three particles
  // appear together.
  ps->rateOverTime = 0;
  auto* s = t.Add<ParticleSoundSystem>(&ps->gameObject());
  s->BornSound = pop;
  t.Step();
  ps->rateOverTime = 3 * 60;  // three births in the next frame
  t.Step();
  ps->rateOverTime = 0;
  double born = t.world.time().time;
  // Long enough for the last sound, due at 0.05 × 2 + 1 / 60 = 0.117 s after the births.
  t.Wait(0.3f);
  std::vector<double> heard;
  for (auto& e : t.world.trace().events())
    if (e.kind == "sound") heard.push_back(e.time - born);
  ASSERT_EQ(3u, heard.size());
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(0.05 * i + 1.0 / 60, heard[i], 1.0 / 60 + 1e-6) << i;
}

TEST_F(ParticleEffects, SoundSystemWithoutAnEffectSaysSoOnce) {
  t.Add<ParticleSoundSystem>(t.Make("Nothing"));
  // Five frames, so that an error repeated every frame would be counted five times.
  t.Step(5);
  int errors = 0;
  for (auto& e : t.world.trace().events())
    if (e.Get("level") == "error") {
      ++errors;
      EXPECT_EQ("Missing ParticleSystem!", e.Get("text"));
      EXPECT_EQ("Nothing", e.Get("object"));
    }
  EXPECT_EQ(1, errors);
}

TEST(ParticleSameSeed, CopiesTheSeedWithoutOverflow) {
  struct Case {
    uint32_t seed, copied;
    const char* log;
  } cases[] = {
      {7, 7, "Seed Ref7"},
      {16777217, 16777216, "Seed Ref16777216"},           // rounded as a single-precision number
      {4294967295u, 4294967295u, "Seed Ref4294967296"},  // rounds past 32 bits: kept at the largest seed
  };
  for (auto& c : cases) {
    TestWorld t;
    GameObject* holder = t.Make("Seeds");
    // The holder sleeps while its fields are filled in. Switching it on is what copies the seed,
    // and no frame is stepped before the checks.
    holder->SetActive(false);
    auto* ref = t.Add<ParticleSystem>(t.Make("Reference"));
    ref->seed = c.seed;
    auto* copy = t.Add<ParticleSystem>(t.Make("Copy"));
    auto* same = t.Add<ParticleSameSeed>(holder);
    same->particleReference = ref;
    same->particlInherit.emplace_back(copy);
    holder->SetActive(true);
    EXPECT_EQ(c.copied, copy->seed) << c.seed;
    auto logs = t.Logs();
    ASSERT_EQ(2u, logs.size());
    EXPECT_EQ(c.log, logs[0]);
    // Skipping 8 characters drops "Seed Ref" and leaves the number, so the first case expects
    // "Seed Ref 0=7".
    EXPECT_EQ(std::string("Seed Ref 0=") + (c.log + 8), logs[1]);
  }
}

}  // namespace
}  // namespace gemar::testing
