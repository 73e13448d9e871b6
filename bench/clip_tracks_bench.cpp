// Sampling clip tracks: one frame of the world with N animators, each moving 8 child
// properties along smooth 5-key curves, against a plain loop in the same run that
// interpolates the same keys (the same cubic Hermite, every number of every track, from keys
// held in memory) into an array of N × 8 values, as many as the world writes.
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

// The plain loop's keys: the same times, and per track the same three numbers per key with
// the same automatic tangents worked out beforehand (as the controller loader does), held
// in memory so that the loop interpolates every number of every track as the world must.
struct PlainKeys {
  std::vector<float> times{std::begin(kTimes), std::end(kTimes)};
  std::vector<float> values;    // per track, 5 keys of 3 numbers
  std::vector<float> tangents;  // per track, per segment: 3 at its start, 3 at its end
  PlainKeys() {
    auto value = [](int key, int k) { return k == 1 ? kValues[key] : 0.0f; };
    auto slope = [&](int a, int b, int k) { return (value(b, k) - value(a, k)) / (kTimes[b] - kTimes[a]); };
    for (int t = 0; t < kTracks; ++t) {
      for (int key = 0; key < 5; ++key)
        for (int k = 0; k < 3; ++k) values.push_back(value(key, k));
      for (int i = 0; i < 4; ++i) {
        int before = i > 0 ? i - 1 : i, after = i + 2 < 5 ? i + 2 : i + 1;
        for (int k = 0; k < 3; ++k) tangents.push_back(slope(before, i + 1, k));
        for (int k = 0; k < 3; ++k) tangents.push_back(slope(i, after, k));
      }
    }
  }
};

// One animator's frame in the plain loop: find the segment, weigh its ends once, and
// interpolate the three numbers of each track into `out` (kTracks values).
void PlainSample(const PlainKeys& keys, float time, Vec3* out) {
  const std::vector<float>& times = keys.times;
  int i = 0;
  while (i + 2 < static_cast<int>(times.size()) && time >= times[i + 1]) ++i;
  float t0 = times[i], span = times[i + 1] - t0, s = (time - t0) / span;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h01 = -2 * s3 + 3 * s2, w0 = (s3 - 2 * s2 + s) * span, w1 = (s3 - s2) * span;
  for (int t = 0; t < kTracks; ++t) {
    const float* a = &keys.values[(t * 5 + i) * 3];
    const float* b = a + 3;
    const float* m0 = &keys.tangents[(t * 4 + i) * 6];
    const float* m1 = m0 + 3;
    float v[3];
    for (int k = 0; k < 3; ++k) v[k] = h00 * a[k] + w0 * m0[k] + h01 * b[k] + w1 * m1[k];
    out[t] = {v[0], v[1], v[2]};
  }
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

    const PlainKeys keys;
    std::vector<Vec3> out(static_cast<size_t>(kObjects) * kTracks);
    std::vector<float> times(kObjects, 0);
    t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f)
      for (int i = 0; i < kObjects; ++i) {
        float& time = times[i];
        time += (1 + (i % 7) * 0.1f) / 60;
        float round = time - std::floor(time);
        PlainSample(keys, round, &out[static_cast<size_t>(i) * kTracks]);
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
