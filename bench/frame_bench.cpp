// One frame of the world with 10,000 behaviours that each do a trivial Update,
// against a plain loop of virtual Update calls over the same behaviours. The
// counter `ratio` (frame time over loop time) is what the frame loop costs
// beyond the calls themselves; the aim is at most 2. The animator and orbit
// benchmarks measure against this same dispatch frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_support.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {
namespace {

constexpr int kBehaviours = 10000;

using bench::BenchRegistry;
using bench::Ticker;

void BM_FrameAgainstVirtualLoop(benchmark::State& state) {
  World world(BenchRegistry());
  std::vector<Component*> all;
  for (int i = 0; i < kBehaviours; ++i) all.push_back(world.CreateObject(std::to_string(i))->AddComponent<Ticker>());
  world.Frame(1.0f / 60);  // every Start runs here, outside the measurement

  using Clock = std::chrono::steady_clock;
  double frameSeconds = 0, loopSeconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    world.Frame(1.0f / 60);
    auto t1 = Clock::now();
    for (Component* c : all) c->Update();
    auto t2 = Clock::now();
    frameSeconds += std::chrono::duration<double>(t1 - t0).count();
    loopSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  double n = static_cast<double>(state.iterations()) * kBehaviours;
  state.counters["frame_ns_per_behaviour"] = frameSeconds / n * 1e9;
  state.counters["loop_ns_per_behaviour"] = loopSeconds / n * 1e9;
  state.counters["ratio"] = loopSeconds > 0 ? frameSeconds / loopSeconds : 0;
  benchmark::DoNotOptimize(static_cast<Ticker*>(all[0])->ticks);
}
BENCHMARK(BM_FrameAgainstVirtualLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gemar

BENCHMARK_MAIN();
