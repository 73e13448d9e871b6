// Particle effects: deterministic from their seed, and play / stop / clear /
// simulate on the effect and, when asked, on the effects below it.
#include <gtest/gtest.h>

#include "platform/render/particle_system.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

// An effect whose fields are set before it wakes, as a scene would set them.
ParticleSystem* Effect(TestWorld& t, const std::string& name, int seed, bool playOnAwake, GameObject* parent = nullptr) {
  GameObject* obj = t.Make(name, parent);
  obj->SetActive(false);
  auto* ps = t.Add<ParticleSystem>(obj);
  ps->seed = seed;
  ps->playOnAwake = playOnAwake;
  ps->rateOverTime = 30;
  ps->startLifetime = 2;
  ps->startSpeed = 3;
  obj->SetActive(true);
  return ps;
}

// Compares floats exactly, without a tolerance: effects with the same seed that run through the
// same steps are expected to match to the bit.
bool SameParticles(const ParticleSystem& a, const ParticleSystem& b) {
  if (a.particleCount() != b.particleCount()) return false;
  for (int i = 0; i < a.particleCount(); ++i) {
    auto& p = a.particles()[static_cast<size_t>(i)];
    auto& q = b.particles()[static_cast<size_t>(i)];
    if (p.position != q.position || p.velocity != q.velocity || p.age != q.age) return false;
  }
  return true;
}

TEST(Particles, SameSeedGivesTheSameParticles) {
  for (bool playOnAwake : {true, false}) {
    SCOPED_TRACE(playOnAwake ? "played on awake" : "played from code");
    TestWorld t;
    ParticleSystem* a = Effect(t, "A", 7, playOnAwake);
    ParticleSystem* b = Effect(t, "B", 7, playOnAwake);
    ParticleSystem* c = Effect(t, "C", 8, playOnAwake);
    if (!playOnAwake) {
      EXPECT_FALSE(a->isPlaying());
      // Started within the same frame, so all three effects have run equally long when they are
      // compared.
      for (auto* p : {a, b, c}) p->Play();
    }
    t.Step(30);
    ASSERT_GT(a->particleCount(), 10);
    EXPECT_TRUE(SameParticles(*a, *b));
    EXPECT_FALSE(SameParticles(*a, *c)) << "another seed, other particles";
  }
}

TEST(Particles, SimulateFromTheStartRepeatsItself) {
  TestWorld t;
  ParticleSystem* a = Effect(t, "A", 3, false);
  a->Simulate(1.5f, false, true);
  // Plain `auto` makes a copy, so the second Simulate cannot change what it is compared with.
  auto first = a->particles();
  // 30 particles a second over 1.5 s make 45, and none has reached its lifetime of 2 s yet.
  EXPECT_EQ(45, a->particleCount());
  EXPECT_FALSE(a->isPlaying()) << "paused after simulating";
  t.Step(10);
  // The last argument restarts the effect. The frames in between and the particles already there
  // must leave no mark on the result.
  a->Simulate(1.5f, false, true);
  ASSERT_EQ(first.size(), a->particles().size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].velocity, a->particles()[i].velocity);
}

TEST(Particles, SimulateToZeroWithChildrenClearsTheWholeTree) {
  TestWorld t;
  ParticleSystem* root = Effect(t, "Root", 1, true);
  ParticleSystem* kid = Effect(t, "Kid", 2, true, &root->gameObject());
  ParticleSystem* hidden = Effect(t, "Hidden", 3, true, &kid->gameObject());
  ParticleSystem* other = Effect(t, "Other", 4, true);
  t.Step(20);
  // Switched off only after it has run with the others, so that the call below also has to reach
  // an inactive effect two levels down.
  hidden->gameObject().SetActive(false);
  for (auto* p : {root, kid, other}) ASSERT_GT(p->particleCount(), 0);

  root->Simulate(0, true, true);
  for (auto* p : {root, kid, hidden}) {
    EXPECT_EQ(0, p->particleCount()) << p->gameObject().name;
    EXPECT_FALSE(p->isPlaying()) << p->gameObject().name;
  }
  EXPECT_GT(other->particleCount(), 0) << "not below it";
  EXPECT_TRUE(other->isPlaying());

  // Play reaches the children without being asked. The inactive effect is marked as playing as
  // well, but emits nothing while its object is off.
  root->Play();
  t.Step(10);
  EXPECT_GT(root->particleCount(), 0);
  EXPECT_GT(kid->particleCount(), 0);
  EXPECT_TRUE(hidden->isPlaying());
  EXPECT_EQ(0, hidden->particleCount()) << "an inactive effect does not run";
}

TEST(Particles, WithoutChildrenOnlyTheEffectItself) {
  TestWorld t;
  ParticleSystem* root = Effect(t, "Root", 1, true);
  ParticleSystem* kid = Effect(t, "Kid", 2, true, &root->gameObject());
  t.Step(20);
  // False limits the call to this effect, so the child goes on playing.
  root->Stop(false);
  EXPECT_FALSE(root->isPlaying());
  EXPECT_TRUE(kid->isPlaying());
  root->Clear(false);
  EXPECT_EQ(0, root->particleCount());
  EXPECT_GT(kid->particleCount(), 0);
  // The same call with true does reach the child.
  root->Clear(true);
  EXPECT_EQ(0, kid->particleCount());
}

TEST(Particles, StoppedEffectEmitsNoMoreAndItsParticlesDieOfAge) {
  TestWorld t;
  ParticleSystem* a = Effect(t, "A", 5, true);
  t.Step(30);
  a->Stop();
  int left = a->particleCount();
  t.Step(1);
  EXPECT_LE(a->particleCount(), left);
  EXPECT_GT(a->particleCount(), 0);
  // Slightly more than the lifetime of 2 s, so even a particle emitted just before Stop has died
  // by then.
  t.Wait(2.1f);
  EXPECT_EQ(0, a->particleCount());
}

TEST(Particles, OneShotEffectEndsAfterItsDuration) {
  TestWorld t;
  GameObject* obj = t.Make("Once");
  obj->SetActive(false);
  auto* ps = t.Add<ParticleSystem>(obj);
  ps->looping = false;
  ps->duration = 0.5f;
  ps->startLifetime = 0.25f;
  // At 100 a second and 0.25 s of life the effect would level off at about 25 particles, so it is
  // the cap that holds it to 3.
  ps->maxParticles = 3;
  ps->rateOverTime = 100;
  obj->SetActive(true);
  t.Step(10);
  EXPECT_LE(ps->particleCount(), 3) << "the cap holds";
  // Emission ends after 0.5 s and the last particles live 0.25 s longer, so after another second
  // both are over.
  t.Wait(1);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(0, ps->particleCount());
  // Play has to rewind the effect's clock; with the old time kept it would already be past its
  // duration and emit nothing.
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  t.Step(5);
  EXPECT_GT(ps->particleCount(), 0) << "played again from its start";
}

}  // namespace
}  // namespace gemar::testing

namespace gemar::testing {
namespace {

// A rate far past float precision and a cap far past memory: the frame ends,
// and the effect holds what the particle limit allows, no more.
TEST(Particles, HugeRateAndCapStayBounded) {
  TestWorld t;
  ParticleSystem* ps = Effect(t, "Flood", 1, true);
  ps->rateOverTime = 2e9f;
  ps->maxParticles = 2'000'000'000;
  // Long enough that no particle dies within the three frames, so the count shows the limit alone.
  ps->startLifetime = 100;
  t.Step(3);
  // The class's own limit applies even where the effect's maxParticles asks for more.
  EXPECT_EQ(ParticleSystem::kMaxParticles, ps->particleCount());
  // A negative rate counts as no emission. The effect is cleared first, so any particle found
  // afterwards would be a new one.
  ps->rateOverTime = -5;
  ps->Clear(false);
  t.Step(2);
  EXPECT_EQ(0, ps->particleCount());
}

}  // namespace
}  // namespace gemar::testing
