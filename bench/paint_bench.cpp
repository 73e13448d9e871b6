// The AR painter drawing one stroke of 100,000 points: its physics step called
// directly while the marker moves 6 % of its size per step (a point every
// other step), time per point added, against a baseline measured in the same
// run: std::vector<Vec3>::push_back of the same positions into an empty vector.
// Counters: ns_per_point, baseline_ns, ratio (goal: at most 2), and first_ns /
// last_ns, the time per point of the first and the last 1,000 points, with
// tail_ratio = last_ns / first_ns (goal: at most 1, the line does not get
// dearer as it grows), beside baseline_tail_ratio, the same for push_back. The
// baseline runs first in each iteration, its vector freed before the stroke,
// so that both grow from the same heap.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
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
  // Each stroke starts where the gem is found: a new line from the origin.
  auto findAtOrigin = [&] {
    marker->transform().localPosition = Vec3(0);
    world.tracker().Queue(MarkerReport{"", TrackingStatus::NoPose});
    world.Frame(0);
    world.tracker().Queue(MarkerReport{"", TrackingStatus::Tracked});
    world.Frame(0);
  };

  std::vector<Vec3> steps(2 * kPoints + 1);
  for (size_t i = 0; i < steps.size(); ++i) steps[i] = Vec3(kStep * static_cast<float>(i), 0, 0);

  // One stroke: its points, and when the first and the last 1,000 were added.
  struct Stroke {
    std::vector<Vec3> points;
    Clock::duration total{}, first{}, last{};
  };
  auto paintStroke = [&]() -> std::optional<Stroke> {
    findAtOrigin();
    LineRenderer* line = painter->lineDrawer.get();
    if (!line || !painter->paint) return std::nullopt;
    Clock::time_point t0 = Clock::now(), firstDone{}, lastBegun{};
    size_t i = 1;
    while (line->positionCount() < kPoints && i < steps.size()) {
      int before = line->positionCount();
      marker->transform().localPosition = steps[i++];
      painter->FixedUpdate();
      if (line->positionCount() != before) {
        if (before + 1 == kEdge) firstDone = Clock::now();
        if (before + 1 == kPoints - kEdge) lastBegun = Clock::now();
      }
    }
    Clock::time_point t1 = Clock::now();
    Stroke out{line->positions, t1 - t0, firstDone - t0, t1 - lastBegun};
    painter->DestroyLines();
    world.Frame(0);
    return out;
  };

  // The positions the painter adds, for the baseline (a stroke outside the timing).
  std::optional<Stroke> warm = paintStroke();
  if (!warm || warm->points.size() != static_cast<size_t>(kPoints)) {
    state.SkipWithError("the painter did not draw the stroke");
    return;
  }
  const std::vector<Vec3> points = warm->points;

  auto ns = [](Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); };
  double perPoint = 0, baseline = 0, first = 0, last = 0, baseFirst = 0, baseLast = 0;
  for (auto _ : state) {
    // The baseline first, its vector gone again, so both start from the same heap.
    auto b0 = Clock::now();
    Clock::time_point bFirst{}, bLast{};
    {
      std::vector<Vec3> plain;
      for (size_t k = 0; k < points.size(); ++k) {
        plain.push_back(points[k]);
        if (k + 1 == kEdge) bFirst = Clock::now();
        if (k + 1 == kPoints - kEdge) bLast = Clock::now();
      }
      benchmark::DoNotOptimize(plain.data());
    }
    auto b1 = Clock::now();
    baseFirst += ns(bFirst - b0) / kEdge;
    baseLast += ns(b1 - bLast) / kEdge;
    std::optional<Stroke> stroke = paintStroke();
    benchmark::DoNotOptimize(stroke);
    perPoint += ns(stroke->total) / kPoints;
    baseline += ns(b1 - b0) / kPoints;
    first += ns(stroke->first) / kEdge;
    last += ns(stroke->last) / kEdge;
  }
  const double n = static_cast<double>(state.iterations());
  perPoint /= n, baseline /= n, first /= n, last /= n, baseFirst /= n, baseLast /= n;
  state.counters["ns_per_point"] = perPoint;
  state.counters["baseline_ns"] = baseline;
  state.counters["ratio"] = perPoint / baseline;
  state.counters["first_ns"] = first;
  state.counters["last_ns"] = last;
  state.counters["tail_ratio"] = last / first;
  // The same for the baseline: what growing a vector costs at its end anyway
  // (fresh memory pages), whoever grows it.
  state.counters["baseline_tail_ratio"] = baseLast / baseFirst;
}
BENCHMARK(BM_PaintStroke)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
}  // namespace gemar
