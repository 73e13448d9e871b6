// One frame of 100 particle effects of about 1,000 live particles each (steady
// emission, gravity; half with collisions on and no collider in reach) through
// the world's frame, against a plain struct-of-arrays loop of the same motion,
// emission and generators. `ratio` is frame time over loop time (aim: at most
// 1.5); `equal` is 1 when both give the same counts and positions after 100 frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/bench_support.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/run/world.h"

namespace gemar {
namespace {

constexpr int kEffects = 100;
constexpr float kDt = 1.0f / 60;
constexpr float kRate = 1000, kLifetime = 1, kSpeed = 2, kGravity = 1;

ParticleSystem* AddEffect(World& world, int i) {
  GameObject* obj = world.CreateObject("Effect" + std::to_string(i));
  obj->SetActive(false);  // set up before it wakes and seeds its generator
  obj->transform().SetPosition({static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});
  auto* ps = obj->AddComponent<ParticleSystem>();
  ps->rateOverTime = kRate;
  ps->startLifetime = kLifetime;
  ps->startSpeed = kSpeed;
  ps->gravityModifier = kGravity;
  ps->maxParticles = 5000;
  ps->seed = static_cast<uint32_t>(i + 1);
  ps->collision = i % 2 == 0;
  obj->SetActive(true);
  return ps;
}

// The same effects as plain arrays: motion, ageing, stable removal, emission
// from the same generator.
struct SoaEffects {
  struct One {
    std::vector<float> px, py, pz, vx, vy, vz, age;
    Vec3 at;
    uint32_t rng;
    float time = 0, debt = 0;
  };
  std::vector<One> effects;

  explicit SoaEffects(int n) {
    for (int i = 0; i < n; ++i) {
      One e;
      e.at = {static_cast<float>(i % 10), 0, static_cast<float>(i / 10)};
      e.rng = static_cast<uint32_t>(i + 1) * 2654435761u + 1u;
      effects.push_back(std::move(e));
    }
  }
  static float Unit(uint32_t& r) {
    r ^= r << 13;
    r ^= r >> 17;
    r ^= r << 5;
    return static_cast<float>(r & 0xFFFFFFu) / 16777215.0f;
  }
  void Step(float dt) {
    for (One& e : effects) {
      size_t n = e.px.size(), kept = 0;
      for (size_t i = 0; i < n; ++i) {
        float age = e.age[i] + dt;
        float vy = e.vy[i] - 9.81f * kGravity * dt;
        if (age >= kLifetime) continue;
        e.px[kept] = e.px[i] + e.vx[i] * dt;
        e.py[kept] = e.py[i] + vy * dt;
        e.pz[kept] = e.pz[i] + e.vz[i] * dt;
        e.vx[kept] = e.vx[i];
        e.vy[kept] = vy;
        e.vz[kept] = e.vz[i];
        e.age[kept] = age;
        ++kept;
      }
      for (auto* v : {&e.px, &e.py, &e.pz, &e.vx, &e.vy, &e.vz, &e.age}) v->resize(kept);
      e.time += dt;
      if (e.time > 5) e.time -= 5;
      e.debt += kRate * dt;
      while (e.debt >= 1) {
        e.debt -= 1;
        Vec3 dir{Unit(e.rng) * 2 - 1, Unit(e.rng) * 2 - 1, Unit(e.rng) * 2 - 1};
        if (glm::length(dir) < 1e-3f) dir = {0, 1, 0};
        Vec3 v = glm::normalize(dir) * kSpeed;
        e.px.push_back(e.at.x);
        e.py.push_back(e.at.y);
        e.pz.push_back(e.at.z);
        e.vx.push_back(v.x);
        e.vy.push_back(v.y);
        e.vz.push_back(v.z);
        e.age.push_back(0);
      }
    }
  }
};

struct Pair {
  World world{bench::BenchRegistry()};
  std::vector<ParticleSystem*> effects;
  SoaEffects soa{kEffects};
  Pair() {
    for (int i = 0; i < kEffects; ++i) effects.push_back(AddEffect(world, i));
    // A collider far out of reach of every particle.
    GameObject* far = world.CreateObject("FarWall");
    far->transform().SetPosition({500, 500, 500});
    far->AddComponent<BoxCollider>();
    // The world's first frame starts the effects before they move; the loop's
    // effects start at the same time.
    world.Frame(kDt);
    soa.Step(kDt);
  }
  bool Equal() const {
    for (int i = 0; i < kEffects; ++i) {
      const auto& ps = effects[i]->particles();
      const auto& e = soa.effects[i];
      if (ps.size() != e.px.size()) return false;
      for (size_t k = 0; k < ps.size(); ++k)
        if (ps[k].position != Vec3{e.px[k], e.py[k], e.pz[k]}) return false;
    }
    return true;
  }
};

void BM_ParticleFrameAgainstSoaLoop(benchmark::State& state) {
  // Same counts and positions after 100 frames, checked outside the timing.
  bool equal = false;
  {
    Pair check;
    for (int f = 0; f < 100; ++f) {
      check.world.Frame(kDt);
      check.soa.Step(kDt);
    }
    equal = check.Equal();
  }
  Pair pair;
  for (int f = 0; f < 60; ++f) {  // a second of emission: about 1,000 live particles each
    pair.world.Frame(kDt);
    pair.soa.Step(kDt);
  }
  using Clock = std::chrono::steady_clock;
  double frameSeconds = 0, loopSeconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    pair.world.Frame(kDt);
    auto t1 = Clock::now();
    pair.soa.Step(kDt);
    auto t2 = Clock::now();
    frameSeconds += std::chrono::duration<double>(t1 - t0).count();
    loopSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  size_t live = 0;
  for (auto* ps : pair.effects) live += ps->particles().size();
  state.counters["live_particles"] = static_cast<double>(live);
  state.counters["ratio"] = loopSeconds > 0 ? frameSeconds / loopSeconds : 0;
  state.counters["equal"] = equal ? 1 : 0;
}
BENCHMARK(BM_ParticleFrameAgainstSoaLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gemar
