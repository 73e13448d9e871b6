// The player's reload: the largest scene of scenes/ (by file size) edited on
// disk, from the write to its first frame drawn offscreen (the change seen by
// the file watch, the scene loaded again, one frame run and drawn), against
// loading it cold in the same run (a new world and drawer, the load, one frame
// drawn), as a fresh `gemar play` would. `ratio` is reload over cold; the aim
// is at most 1.2.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/draw/frame_drawer.h"
#include "app/draw/offscreen.h"
#include "app/lib/registry.h"
#include "app/player/file_watch.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"

namespace gemar {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string LargestSceneText() {
  fs::path best;
  uintmax_t bestSize = 0;
  for (auto& e : fs::recursive_directory_iterator(fs::path(GEMAR_SOURCE_DIR) / "scenes")) {
    if (!e.is_regular_file() || e.path().extension() != ".yaml" || e.path().filename() == "build.yaml") continue;
    if (e.file_size() > bestSize) {
      bestSize = e.file_size();
      best = e.path();
    }
  }
  std::ifstream in(best);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

WorldOptions Options() {
  WorldOptions o;
  o.scenesDir = std::string(GEMAR_SOURCE_DIR) + "/scenes";
  o.assetsDir = std::string(GEMAR_SOURCE_DIR) + "/assets";
  return o;
}

constexpr int kWidth = 540, kHeight = 960;
constexpr float kFrame = 1.0f / 60;

void BM_ReloadLargestScene(benchmark::State& state) {
  std::string error;
  if (!OffscreenContext::Shared(error)) return state.SkipWithError(error.c_str());
  OffscreenTarget target(kWidth, kHeight, 0);
  if (!target.error().empty()) return state.SkipWithError(target.error().c_str());
  target.Bind();
  // A copy of the scene in a scratch folder, so that the benchmark may write it.
  const std::string text = LargestSceneText();
  const std::string file = (fs::temp_directory_path() / ("gemar-bench-reload-" + std::to_string(getpid()) + ".yaml")).string();
  std::ofstream(file) << text;
  DrawOptions drawOptions{std::string(GEMAR_SOURCE_DIR) + "/assets", ""};

  World world(AppRegistry(), Options());
  FrameDrawer drawer(drawOptions);
  if (!world.scenes().LoadFileNow(file)) {
    fs::remove(file);
    return state.SkipWithError("the largest scene does not load");
  }
  world.Frame(kFrame);
  drawer.Draw(world, 0, 0, kWidth, kHeight);
  FileWatch watch;
  watch.Watch(world.scenes().lastLoad().files);

  double reloadSeconds = 0, coldSeconds = 0;
  int edits = 0;
  for (auto _ : state) {
    // The author saves: the same scene with one more comment line.
    auto t0 = Clock::now();
    std::ofstream(file) << text << "# edit " << ++edits << "\n";
    while (!watch.Changed()) {
    }
    world.scenes().Reload();
    watch.Watch(world.scenes().lastLoad().files);
    world.Frame(kFrame);
    drawer.Draw(world, 0, 0, kWidth, kHeight);
    glFinish();
    auto t1 = Clock::now();
    {
      World cold(AppRegistry(), Options());
      FrameDrawer coldDrawer(drawOptions);
      cold.scenes().LoadFileNow(file);
      cold.Frame(kFrame);
      coldDrawer.Draw(cold, 0, 0, kWidth, kHeight);
      glFinish();
    }
    auto t2 = Clock::now();
    reloadSeconds += std::chrono::duration<double>(t1 - t0).count();
    coldSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  fs::remove(file);
  double n = static_cast<double>(state.iterations());
  state.counters["reload_ms"] = reloadSeconds / n * 1e3;
  state.counters["cold_ms"] = coldSeconds / n * 1e3;
  state.counters["ratio"] = coldSeconds > 0 ? reloadSeconds / coldSeconds : 0;
}
BENCHMARK(BM_ReloadLargestScene)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gemar
