// Sampling clip tracks: one frame of the world with N animators, each moving 8 child
// properties along smooth 5-key curves, against a plain loop in the same run that
// interpolates the same keys (the same cubic Hermite) into an array of N × 8 values.
// The counter `ratio` is the cost of one sampled property in the world over one in the
// plain loop; the aim is at most 2 at 10,000 animators. The trace is off.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/anim/animator.h"
#include "platform/run/world.h"

namespace gemar {
namespace {

using bench::BenchRegistry;

constexpr int kTracks = 8;
constexpr float kTimes[] = {0, 0.25f, 0.5f, 0.75f, 1};
constexpr float kValues[] = {0, 0.02f, 0, -0.02f, 0};

std::string Controller() {
  std::string keys;
  for (int k = 0; k < 5; ++k)
    keys += (k ? ", " : "") + std::string("{time: ") + std::to_string(kTimes[k]) + ", value: [0, " +
            std::to_string(kValues[k]) + ", 0]}";
  std::string text = "clips:\n  - name: fly\n    length: 1\n    loop: true\n    tracks:\n";
  for (int t = 0; t < kTracks; ++t)
    text += "      - {path: P" + std::to_string(t) + ", property: localPosition, interpolation: smooth, keys: [" + keys +
            "]}\n";
  return text + "layers:\n  - states: [{name: fly, clip: fly}]\n";
}

// The same Hermite with the same automatic tangents, over plain arrays.
float Hermite(float time) {
  int i = std::min(3, static_cast<int>(time * 4));
  int before = i > 0 ? i - 1 : i, after = i + 2 < 5 ? i + 2 : i + 1;
  float t0 = kTimes[i], t1 = kTimes[i + 1], span = t1 - t0, s = (time - t0) / span;
  float m0 = (kValues[i + 1] - kValues[before]) / (t1 - kTimes[before]);
  float m1 = (kValues[after] - kValues[i]) / (kTimes[after] - t0);
  float s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * kValues[i] + (s3 - 2 * s2 + s) * span * m0 + (-2 * s3 + 3 * s2) * kValues[i + 1] +
         (s3 - s2) * span * m1;
}

void BM_TrackSamplingAgainstPlainLoop(benchmark::State& state) {
  std::string error;
  ControllerRef controller = AnimatorController::Parse(Controller(), "controllers/bench.yaml", error);
  if (!controller) {
    state.SkipWithError(error.c_str());
    return;
  }
  constexpr int kFrames = 30;
  const int kObjects = static_cast<int>(state.range(0));
  double worldSeconds = 0, plainSeconds = 0;
  for (auto _ : state) {
    World world(BenchRegistry());
    world.trace().SetKeeping(false);
    for (int i = 0; i < kObjects; ++i) {
      GameObject* o = world.CreateObject(std::to_string(i));
      for (int t = 0; t < kTracks; ++t) world.CreateObject("P" + std::to_string(t), &o->transform());
      auto* a = o->AddComponent<Animator>();
      a->controller = controller;
      a->speed = 1 + (i % 7) * 0.1f;
    }
    world.Frame(1.0f / 60);
    auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) world.Frame(1.0f / 60);
    double w = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kFrames;

    std::vector<Vec3> out(static_cast<size_t>(kObjects) * kTracks);
    std::vector<float> times(kObjects, 0);
    t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f)
      for (int i = 0; i < kObjects; ++i) {
        float& time = times[i];
        time += (1 + (i % 7) * 0.1f) / 60;
        float round = time - std::floor(time);
        for (int t = 0; t < kTracks; ++t) out[static_cast<size_t>(i) * kTracks + t] = {0, Hermite(round), 0};
      }
    benchmark::DoNotOptimize(out.data());
    double p = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kFrames;
    worldSeconds += w;
    plainSeconds += p;
    state.SetIterationTime(w);
  }
  double n = static_cast<double>(state.iterations()) * kObjects * kTracks;
  state.counters["sampled_ns"] = worldSeconds / n * 1e9;
  state.counters["plain_ns"] = plainSeconds / n * 1e9;
  state.counters["ratio"] = plainSeconds > 0 ? worldSeconds / plainSeconds : 0;
}
BENCHMARK(BM_TrackSamplingAgainstPlainLoop)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace gemar
