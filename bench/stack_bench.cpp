// The frame cost of Gem Stack with a tower of 1,000 blocks against a tower of
// 10, in the same run: the app's game scene, each tower topped with 50 cut
// drops whose pieces are still falling (bodies in the physics), one frame of
// the world measured. Blocks that have sunk under the base are removed, so
// `ratio` (tall over short) should stay within 1.2: nothing a frame does grows
// with the height.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench/bench_support.h"
#include "games/stack/stack_game.h"
#include "platform/ar/tracker.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"

namespace gemar {
namespace {

constexpr int kCutDrops = 50;
constexpr int kSettleFrames = 300;  // the tower sinks to its place
constexpr int kMeasured = 600;      // 10 s: all 50 pieces are still falling throughout
constexpr float kFrame = 1.0f / 60;

// `built` is the tower's height and `pieces` the falling pieces when the measuring starts.
double SecondsPerFrame(int height, int& built, int& pieces) {
  WorldOptions o;
  o.scenesDir = std::string(GEMAR_SOURCE_DIR) + "/scenes";
  o.assetsDir = std::string(GEMAR_SOURCE_DIR) + "/assets";
  o.dataFolder = (std::filesystem::temp_directory_path() / "gemar-bench-saves").string();
  World world(bench::BenchRegistry(), o);
  std::string error;
  world.scenes().ReadBuildList(error);
  world.scenes().LoadNow(world.scenes().IndexOf("Scenes/Stack/Stack"));
  // Every drop lands where the block was made (it barely moves): within the
  // tolerance a perfect, then with none a 1 mm cut whose sliver falls.
  auto* game = world.FindObjectOfType<StackGame>();
  game->speedTable = {1e-6f};
  game->slideRange = 0.001f;
  game->pieceLifetime = 30;
  game->tolerance = 1;
  world.Frame(kFrame);
  world.tracker().Queue({"ImageTarget", TrackingStatus::Tracked, false, {}, {}});
  world.Frame(kFrame);
  for (int i = 0; i < height; ++i) {
    game->Drop();
    world.Frame(kFrame);
  }
  for (int i = 0; i < kSettleFrames; ++i) world.Frame(kFrame);
  game->tolerance = 0;
  for (int i = 0; i < kCutDrops; ++i) {
    game->Drop();
    world.Frame(kFrame);
  }
  pieces = 0;
  for (auto& obj : world.objects()) pieces += obj->live() && obj->name == "Piece(Clone)";
  built = game->run().height();
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kMeasured; ++i) world.Frame(kFrame);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kMeasured;
}

void BM_StackTallTowerAgainstShort(benchmark::State& state) {
  double tall = 0, shortTower = 0;
  int built = 0, pieces = 0;
  for (auto _ : state) {
    double s = SecondsPerFrame(10, built, pieces);
    if (built != 10 + kCutDrops || pieces != kCutDrops) state.SkipWithError("the short tower was not built as planned");
    double t = SecondsPerFrame(1000, built, pieces);
    if (built != 1000 + kCutDrops || pieces != kCutDrops) state.SkipWithError("the tall tower was not built as planned");
    shortTower += s;
    tall += t;
    state.SetIterationTime(t);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["tower10_us"] = shortTower / n * 1e6;
  state.counters["tower1000_us"] = tall / n * 1e6;
  state.counters["ratio"] = shortTower > 0 ? tall / shortTower : 0;
}
BENCHMARK(BM_StackTallTowerAgainstShort)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

}  // namespace
}  // namespace gemar
