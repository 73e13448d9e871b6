// Offscreen frame time of the drawer on Mesa (the software renderer when no GPU
// is there), at 540 × 960 and 1080 × 1920, for the home hub and for the
// busiest scene (the butterfly game with the gem tracked: the most renderers
// and widgets on screen, with their contact shadows on the gem). Counters:
// `fps` (frames drawn a second, glFinish included, read-back excluded; the aim
// is at least 60 for the busiest scene at 540 × 960 on 2 cores: taskset -c 0,1
// and LP_NUM_THREADS=2) and `ratio` (frame time over a clear-only frame of the
// same size in the same run).
// The busiest scene is also drawn four times multisampled, as `gemar shot`
// (/540/960/4/0) and the player (/540/960/4/1: the same, with scene fades on,
// so the last picture is kept) draw it: the drawer's own multisampled
// framebuffer for the 3D part, resolved into a plain one for the canvas and
// put on the target, a framebuffer without samples as the player's window is.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/draw/frame_drawer.h"
#include "app/draw/offscreen.h"
#include "app/lib/runner.h"
#include "platform/run/world.h"
#include "platform/scene/game_object.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"

namespace gemar {
namespace {

std::string ScenarioFile(const std::string& name, const std::string& text) {
  auto path = std::filesystem::temp_directory_path() / ("gemar_draw_bench_" + name + ".yaml");
  std::ofstream(path) << text;
  return path.string();
}

const char* kHome = R"(start: "Scenes/GlobalHome/00 - Home 1"
steps:
  - frames: 2
)";

const char* kBusiest = R"(start: "Scenes/CatchButterfyGame/CatchButterfly"
steps:
  - frames: 2
  - marker: {status: tracked, position: [0, -0.06, 0.3], rotation: [-50, 0, 0]}
  - wait: 2
)";

// Arguments: width and height; the drawer's samples and whether it fades scene changes are given.
void DrawFrames(benchmark::State& state, const char* name, const char* scenario, int samples = 0, bool fades = false) {
  int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  std::string error;
  if (!OffscreenContext::Shared(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  RunOptions run;
  run.stopAt = 2.2;
  run.atStop = [&](World& world) {
    OffscreenTarget target(width, height, 0);
    if (!target.error().empty()) {
      state.SkipWithError(target.error().c_str());
      return;
    }
    target.Bind();
    FrameDrawer drawer(DrawOptions{.assetsDir = "assets", .fontPath = "", .samples = samples, .fadeSeconds = fades ? 0.25 : 0});
    drawer.Draw(world, 0, 0, width, height);  // textures and glyph atlases are made here, outside the measurement
    glFinish();
    using Clock = std::chrono::steady_clock;
    double drawSeconds = 0, clearSeconds = 0;
    for (auto _ : state) {
      auto t0 = Clock::now();
      drawer.Draw(world, 0, 0, width, height);
      glFinish();
      auto t1 = Clock::now();
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glFinish();
      auto t2 = Clock::now();
      drawSeconds += std::chrono::duration<double>(t1 - t0).count();
      clearSeconds += std::chrono::duration<double>(t2 - t1).count();
      state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["fps"] = drawSeconds > 0 ? n / drawSeconds : 0;
    state.counters["ratio"] = clearSeconds > 0 ? drawSeconds / clearSeconds : 0;
    int drawables = 0;
    for (auto& o : world.objects())
      if (o->activeInHierarchy()) drawables += static_cast<int>(o->GetComponents<Renderer>().size() + o->GetComponents<Graphic>().size());
    state.counters["drawables"] = drawables;
  };
  std::ostringstream out, err;
  RunScenarioFile(ScenarioFile(name, scenario), run, out, err);
  if (!err.str().empty()) state.SetLabel(err.str());
}

void BM_DrawHomeHub(benchmark::State& state) { DrawFrames(state, "home", kHome); }
void BM_DrawBusiestScene(benchmark::State& state) { DrawFrames(state, "busiest", kBusiest); }
BENCHMARK(BM_DrawHomeHub)->Args({540, 960})->Args({1080, 1920})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBusiestScene)->Args({540, 960})->Args({1080, 1920})->UseManualTime()->Unit(benchmark::kMillisecond);
void BM_DrawBusiestSceneMultisampled(benchmark::State& state) {
  DrawFrames(state, "busiest", kBusiest, static_cast<int>(state.range(2)), state.range(3) != 0);
}
BENCHMARK(BM_DrawBusiestSceneMultisampled)
    ->Args({540, 960, 4, 0})
    ->Args({540, 960, 4, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gemar
