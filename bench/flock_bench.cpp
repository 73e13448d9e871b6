// The monarch flock's neighbour search: 10,000 MonarchFlocks under one
// GlobalFlock (areaSize 10, neighbourDistance 1: five to ten neighbours each),
// the grid of the flock's world positions against the all-pairs loop over the
// flock list, from the same seed in the same run. Two measures: one frame of
// the world (every butterfly's step, each with its one-in-five rules), and one
// pass of the flock rules for every butterfly. The counters `frame_ratio` and
// `rules_ratio` are the all-pairs time over the grid's. Before timing, both
// fly 100 frames and must end bit for bit the same (positions, rotations,
// speeds); `identical` is 1 when they do.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/bench_support.h"
#include "platform/core/random.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"
#include "story/global_flock.h"
#include "story/monarch_flock.h"

namespace gemar {
namespace {

constexpr int kButterflies = 10000;
constexpr int kCheckedFrames = 100;
constexpr float kFrame = 1.0f / 60.0f;

struct FlockRun {
  std::unique_ptr<World> world;
  GlobalFlock* flock = nullptr;

  explicit FlockRun(bool allPairs) {
    WorldOptions o;
    o.scenesDir = std::string(GEMAR_SOURCE_DIR) + "/tests/fixtures/story";
    o.assetsDir = std::string(GEMAR_SOURCE_DIR) + "/assets";
    world = std::make_unique<World>(bench::BenchRegistry(), o);
    std::string error;
    world->scenes().ReadBuildList(error);
    world->scenes().LoadNow(0);
    Random::InitState(5);
    GameObject* model = nullptr;
    for (auto& t : world->templates())
      if (t->name == "Monarch") model = t.get();
    auto* f = world->CreateObject("Flock")->AddComponent<GlobalFlock>();
    f->butterflyTemplates = {model};
    f->areaSize = 10;
    f->numButterflies = kButterflies;
    f->neighbours().allPairs = allPairs;
    flock = f;
    world->Frame(kFrame);  // spawns
    world->Frame(kFrame);  // the butterflies start
  }
  std::vector<MonarchFlock*> Agents() const {
    std::vector<MonarchFlock*> out;
    for (auto& b : flock->allButterfly)
      if (GameObject* o = b.get()) out.push_back(o->GetComponent<MonarchFlock>());
    return out;
  }
  double FrameSeconds() {
    auto t0 = std::chrono::steady_clock::now();
    world->Frame(kFrame);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  double RulesSeconds() {
    std::vector<MonarchFlock*> agents = Agents();
    auto t0 = std::chrono::steady_clock::now();
    for (MonarchFlock* a : agents) a->ApplyRules();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
};

bool SameFlight(const FlockRun& a, const FlockRun& b) {
  auto x = a.Agents(), y = b.Agents();
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    const Transform &p = x[i]->transform(), &q = y[i]->transform();
    if (p.position() != q.position() || p.rotation() != q.rotation() || x[i]->speed != y[i]->speed) return false;
  }
  return true;
}

int Neighbours(const FlockRun& run) {
  // The mean count of butterflies within 1 of each, from the grid.
  long total = 0;
  auto agents = run.Agents();
  for (MonarchFlock* a : agents) {
    Vec3 p = a->transform().position();
    run.flock->neighbours().ForEach(*run.world, run.flock->allButterfly, p, 1, [&](GameObject&, float) { ++total; });
  }
  return static_cast<int>(total / static_cast<long>(agents.size())) - 1;
}

void BM_FlockNeighboursAgainstAllPairs(benchmark::State& state) {
  // One after the other: the random generator is process-wide, and each run
  // starts it from the same seed.
  FlockRun grid(false);
  for (int i = 0; i < kCheckedFrames; ++i) grid.world->Frame(kFrame);
  FlockRun all(true);
  for (int i = 0; i < kCheckedFrames; ++i) all.world->Frame(kFrame);
  bool identical = SameFlight(grid, all);
  double gridFrame = 0, allFrame = 0, gridRules = 0, allRules = 0;
  for (auto _ : state) {
    double g = grid.FrameSeconds();
    allFrame += all.FrameSeconds();
    gridFrame += g;
    gridRules += grid.RulesSeconds();
    allRules += all.RulesSeconds();
    state.SetIterationTime(g);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["grid_frame_ms"] = gridFrame / n * 1e3;
  state.counters["allpairs_frame_ms"] = allFrame / n * 1e3;
  state.counters["frame_ratio"] = gridFrame > 0 ? allFrame / gridFrame : 0;
  state.counters["grid_rules_ms"] = gridRules / n * 1e3;
  state.counters["allpairs_rules_ms"] = allRules / n * 1e3;
  state.counters["rules_ratio"] = gridRules > 0 ? allRules / gridRules : 0;
  state.counters["neighbours"] = Neighbours(grid);
  state.counters["identical"] = identical ? 1 : 0;
}
BENCHMARK(BM_FlockNeighboursAgainstAllPairs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace gemar
