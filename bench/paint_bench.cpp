// The AR painter drawing one stroke of 100,000 points: its physics step called
// directly while the marker moves 6 % of its size per step (a point every
// other step), time per point added, against a baseline measured in the same
// run: std::vector<Vec3>::push_back of the same positions into an empty vector.
// Counters: ns_per_point, baseline_ns, ratio (goal: at most 2), and first_ns /
// last_ns, the time per point of the first and the last 1,000 points, with
// tail_ratio = last_ns / first_ns (goal: at most 1, the line does not get
// dearer as it grows).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "ar/marker_event_handler.h"
#include "bench/bench_support.h"
#include "paint/ar_painter.h"
#include "paint/line_animation.h"
#include "platform/ar/tracker.h"
#include "platform/run/world.h"

namespace gemar {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPoints = 100000;
constexpr int kEdge = 1000;
constexpr float kSize = 0.1f;          // the marker's scale: a 10 cm gem
constexpr float kStep = 0.06f * kSize;  // per physics step

void BM_PaintStroke(benchmark::State& state) {
  World world(bench::BenchRegistry());
  GameObject* model = world.CreateObject("Line");
  model->AddComponent<LineRenderer>();
  model->AddComponent<LineAnimation>();
  GameObject* marker = world.CreateObject("ImageTarget");
  marker->SetActive(false);
  marker->AddComponent<ImageTarget>();
  marker->transform().localScale = Vec3(kSize);
  auto* painter = marker->AddComponent<ARPainter>();
  painter->lineTemplate = model;
  marker->SetActive(true);
  world.Frame(0);
  world.tracker().Queue(MarkerReport{"", TrackingStatus::Tracked});
  world.Frame(0);

  std::vector<Vec3> steps(2 * kPoints + 1);
  for (size_t i = 0; i < steps.size(); ++i) steps[i] = Vec3(kStep * static_cast<float>(i), 0, 0);

  double perPoint = 0, baseline = 0, first = 0, last = 0;
  for (auto _ : state) {
    marker->transform().localPosition = steps[0];
    painter->CreateNewLine();
    LineRenderer* line = painter->lineDrawer.get();
    Clock::time_point t0 = Clock::now(), firstDone{}, lastBegun{};
    size_t i = 1;
    while (line->positionCount() < kPoints) {
      int before = line->positionCount();
      marker->transform().localPosition = steps[i++];
      painter->FixedUpdate();
      if (line->positionCount() != before) {
        if (before + 1 == kEdge) firstDone = Clock::now();
        if (before + 1 == kPoints - kEdge) lastBegun = Clock::now();
      }
    }
    Clock::time_point t1 = Clock::now();
    benchmark::DoNotOptimize(line->positions.data());

    // The baseline: the same points pushed into an empty vector.
    const std::vector<Vec3>& points = line->positions;
    auto b0 = Clock::now();
    std::vector<Vec3> plain;
    for (const Vec3& p : points) plain.push_back(p);
    benchmark::DoNotOptimize(plain.data());
    auto b1 = Clock::now();

    auto ns = [](auto d) { return std::chrono::duration<double, std::nano>(d).count(); };
    perPoint = ns(t1 - t0) / kPoints;
    baseline = ns(b1 - b0) / kPoints;
    first = ns(firstDone - t0) / kEdge;
    last = ns(t1 - lastBegun) / kEdge;
    painter->DestroyLines();
    world.Frame(0);
  }
  state.counters["ns_per_point"] = perPoint;
  state.counters["baseline_ns"] = baseline;
  state.counters["ratio"] = perPoint / baseline;
  state.counters["first_ns"] = first;
  state.counters["last_ns"] = last;
  state.counters["tail_ratio"] = last / first;
}
BENCHMARK(BM_PaintStroke)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace gemar
