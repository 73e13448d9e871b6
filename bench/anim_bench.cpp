// One frame of the world with N animators (two layers, a few transitions each),
// against one frame with N behaviours doing a trivial Update — the frame-dispatch
// baseline, measured in the same run. The counter `ratio` is the cost of one
// animator over the cost of one behaviour; the aim is at most 3 in both runs and
// at every size. Runs /0/N quiet (nothing changes: no transition holds, no
// parameter is set), /1/N busy (the base layer changes state every dozen frames
// or so), for N = 1,000, 10,000 and 100,000. The trace is off, as in a world
// whose trace nobody reads: state changes then build no trace event.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_support.h"
#include "platform/anim/animator.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {
namespace {

using bench::BenchRegistry;
using bench::Ticker;

// Two layers; the base layer cycles idle -> walk -> idle on exit times (LENGTH is
// the idle and walk clips' length) and has parameter transitions that are looked
// at every frame without holding.
constexpr const char* kController = R"(
parameters:
  - {name: Go, type: bool}
  - {name: Jump, type: trigger}
  - {name: Speed, type: float}
clips:
  - {name: idle, length: LENGTH, loop: true}
  - {name: walk, length: LENGTH, loop: true}
  - {name: jump, length: 0.5}
  - {name: wave, length: 2, loop: true}
layers:
  - name: Base Layer
    states:
      - {name: idle, clip: idle}
      - {name: walk, clip: walk}
      - {name: jump, clip: jump}
    transitions:
      - {to: jump, conditions: [{parameter: Jump, mode: if}]}
      - {from: idle, to: walk, exitTime: 1}
      - {from: walk, to: idle, exitTime: 1, conditions: [{parameter: Go, mode: ifNot}]}
      - {from: walk, to: jump, conditions: [{parameter: Speed, mode: greater, value: 2}]}
      - {from: jump, to: idle, exitTime: 1}
  - name: Arms
    states:
      - {name: rest}
      - {name: wave, clip: wave}
    transitions:
      - {from: rest, to: wave, conditions: [{parameter: Go, mode: if}]}
      - {from: wave, to: rest, conditions: [{parameter: Go, mode: ifNot}]}
)";

template <class Fill>
double SecondsPerFrame(benchmark::State& state, Fill fill, int frames) {
  World world(BenchRegistry());
  world.trace().SetKeeping(false);
  fill(world);
  world.Frame(1.0f / 60);  // every Start runs here, outside the measurement
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) world.Frame(1.0f / 60);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / frames;
}

void BM_AnimatorsAgainstFrameDispatch(benchmark::State& state) {
  std::string text = kController;
  text.replace(text.find("LENGTH"), 6, state.range(0) ? "0.2" : "100");
  text.replace(text.find("LENGTH"), 6, state.range(0) ? "0.3" : "100");
  std::string error;
  ControllerRef controller = AnimatorController::Parse(text, "controllers/bench.yaml", error);
  if (!controller) {
    state.SkipWithError(error.c_str());
    return;
  }
  constexpr int kFrames = 30;
  const int kObjects = static_cast<int>(state.range(1));
  double animSeconds = 0, baseSeconds = 0;
  for (auto _ : state) {
    double base = SecondsPerFrame(state, [&](World& w) {
      for (int i = 0; i < kObjects; ++i) w.CreateObject(std::to_string(i))->AddComponent<Ticker>();
    }, kFrames);
    double anim = SecondsPerFrame(state, [&](World& w) {
      for (int i = 0; i < kObjects; ++i) {
        auto* a = w.CreateObject(std::to_string(i))->AddComponent<Animator>();
        a->controller = controller;
        a->speed = 1 + (i % 7) * 0.1f;  // spread the transitions over the frames
      }
    }, kFrames);
    baseSeconds += base;
    animSeconds += anim;
    state.SetIterationTime(anim);
  }
  double n = static_cast<double>(state.iterations()) * kObjects;
  state.counters["animator_ns"] = animSeconds / n * 1e9;
  state.counters["behaviour_ns"] = baseSeconds / n * 1e9;
  state.counters["ratio"] = baseSeconds > 0 ? animSeconds / baseSeconds : 0;
}
BENCHMARK(BM_AnimatorsAgainstFrameDispatch)
    ->ArgsProduct({{0, 1}, {1000, 10000, 100000}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace gemar
