// The solar explorer's motion at scale: 1,000 generated bodies, each with its
// orbit line (360 segments), FollowOrbit, ObjectRotation and RotateAround,
// stepped through a simulated year at 1 day per second (21,915 frames at
// 60 fps), in the overview (travel along the lines) and in the close-up
// (revolution about the Sun). Counters: `ratio`, the mean frame time against a
// dispatch frame of 2,000 trivial behaviours measured in the same run (aim:
// at most 5); `drift_radius`, the farthest any body strays from its closed
// form, over its orbit's radius (aim: 1e-6); `drift_degrees`, the worst spin
// angle against Σ Δt × rate (aim: 0.001).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "bench/bench_support.h"
#include "platform/render/line_renderer.h"
#include "platform/run/world.h"
#include "solar/body_rotation.h"
#include "solar/config_manager.h"
#include "solar/ellipse_line_renderer.h"
#include "solar/follow_orbit.h"

namespace gemar {
namespace {

constexpr int kBodies = 1000;
constexpr int kBaseline = 2000;
constexpr int kYearFrames = 21915;
constexpr float kFrame = 1.0f / 60;

using Clock = std::chrono::steady_clock;

struct Body {
  FollowOrbit* travel;
  ObjectRotation* spin;
  RotateAround* revolution;
  float radius;
  Vec3 closeUpStart;
  double revolutionAtStart;
};

double MeanFrame(World& world, int frames) {
  auto t0 = Clock::now();
  for (int i = 0; i < frames; ++i) world.Frame(kFrame);
  return std::chrono::duration<double>(Clock::now() - t0).count() / frames;
}

double BaselineFrame() {
  World world(bench::BenchRegistry());
  for (int i = 0; i < kBaseline; ++i) world.CreateObject(std::to_string(i))->AddComponent<bench::Ticker>();
  world.Frame(kFrame);
  return MeanFrame(world, kYearFrames);
}

std::vector<Body> MakeSystem(World& world, bool closeUp) {
  world.CreateObject("Settings")->AddComponent<ConfigManager>()->orbitSpeedInDaysPerSecond = 1;
  GameObject* sun = world.CreateObject("Sun");
  std::vector<Body> bodies;
  for (int i = 0; i < kBodies; ++i) {
    float radius = 10 + 0.09f * static_cast<float>(i);
    float period = 60 + 3.7f * static_cast<float>(i);
    GameObject* orbit = world.CreateObject("Orbit" + std::to_string(i));
    orbit->transform().localRotation = math::Euler({90, 0, 0});
    orbit->transform().localScale = Vec3(radius);
    orbit->AddComponent<LineRenderer>();
    orbit->SetActive(false);
    orbit->AddComponent<EllipseLineRenderer>()->segments = 360;
    orbit->SetActive(true);
    GameObject* obj = world.CreateObject("Body" + std::to_string(i));
    auto* travel = obj->AddComponent<FollowOrbit>();
    travel->orbitToFollow = orbit;
    travel->orbitSpeed = 90 * 2 * std::sin(0.034906585f) * radius / period;
    travel->earthOffset = 1 + 4 * (i % 90);
    auto* spin = obj->AddComponent<ObjectRotation>();
    spin->planetSpeedRotation = 1 + 0.01f * static_cast<float>(i);
    auto* around = obj->AddComponent<RotateAround>();
    around->centerMass = sun;
    around->rotationAroundSunDays = period;
    around->SetEnabled(false);
    bodies.push_back({travel, spin, around, radius, {}, 0});
  }
  world.Frame(kFrame);  // every Start: bodies on their lines
  if (closeUp)
    for (Body& b : bodies) {
      b.travel->StopAllCoroutines();
      b.revolution->SetEnabled(true);
      b.closeUpStart = b.travel->transform().position();
      b.revolutionAtStart = b.revolution->revolution();
    }
  return bodies;
}

// How far a travelling body is from the chord it is on, over its radius.
double LineDrift(const Body& b, const std::vector<Vec3>& points) {
  int n = static_cast<int>(points.size());
  int goal = n - b.travel->earthOffset;
  int from = goal == n - 1 ? goal - 4 * ((n - 2) / 4) : goal + 4;
  Vec3 a = points[static_cast<size_t>(from)], c = points[static_cast<size_t>(goal)];
  Vec3 p = b.travel->transform().position();
  Vec3 chord = c - a;
  float t = std::clamp(glm::dot(p - a, chord) / std::max(glm::dot(chord, chord), 1e-12f), 0.0f, 1.0f);
  return glm::length(p - (a + chord * t)) / b.radius;
}

void Year(benchmark::State& state, bool closeUp) {
  double baseline = 0, frame = 0, driftRadius = 0, driftDegrees = 0;
  for (auto _ : state) {
    baseline = BaselineFrame();
    World world(bench::BenchRegistry());
    std::vector<Body> bodies = MakeSystem(world, closeUp);
    frame = MeanFrame(world, kYearFrames);
    state.SetIterationTime(frame * kYearFrames);
    for (const Body& b : bodies) {
      Transform& t = b.travel->transform();
      if (closeUp) {
        double turned = b.revolution->revolution() - b.revolutionAtStart;
        Vec3 expected = math::AngleAxis(static_cast<float>(std::fmod(turned, 360.0)), math::Up()) * b.closeUpStart;
        driftRadius = std::max<double>(driftRadius, glm::length(t.position() - expected) / b.radius);
      } else {
        driftRadius = std::max(driftRadius, LineDrift(b, b.travel->lineRenderer->WorldPositions()));
      }
      // The spin ran in the set-up frame too.
      double spin = (kYearFrames + 1) * static_cast<double>(kFrame) * b.spin->planetSpeedRotation;
      driftDegrees = std::max(driftDegrees, std::abs(b.spin->spin() - spin));
      double yaw = std::fmod((closeUp ? b.revolution->revolution() : 0) - b.spin->spin(), 360.0);
      double shown = t.eulerAngles().y;
      double diff = std::fmod(std::abs(shown - (yaw < 0 ? yaw + 360 : yaw)), 360.0);
      driftDegrees = std::max(driftDegrees, std::min(diff, 360 - diff));
    }
  }
  state.counters["frame_us"] = frame * 1e6;
  state.counters["baseline_us"] = baseline * 1e6;
  state.counters["ratio"] = baseline > 0 ? frame / baseline : 0;
  state.counters["drift_radius"] = driftRadius;
  state.counters["drift_degrees"] = driftDegrees;
}

void BM_SolarYearOverview(benchmark::State& state) { Year(state, false); }
void BM_SolarYearCloseUp(benchmark::State& state) { Year(state, true); }
BENCHMARK(BM_SolarYearOverview)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolarYearCloseUp)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gemar
