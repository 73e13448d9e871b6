// Loading the largest scene file of scenes/ (picked by size when the benchmark
// starts; a generated scene when there is none): reading, building and waking
// every object, per object, against yaml-cpp's parse of the same file alone.
// The counter `ratio` is the whole load over the parse.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/lib/registry.h"
#include "platform/run/world.h"
#include "platform/scene/scene_loader.h"

namespace gemar {
namespace {

namespace fs = std::filesystem;

// A scene of buttons on a canvas and marker content, the kinds of objects the
// app's scenes are made of.
std::string GeneratedScene() {
  fs::path file = fs::temp_directory_path() / ("gemar-bench-scene-" + std::to_string(getpid()) + ".yaml");
  std::ofstream out(file);
  out << "objects:\n  - name: Canvas\n    components: [{type: Canvas}]\n    children:\n";
  for (int i = 0; i < 200; ++i)
    out << "      - name: Button" << i << "\n        components:\n"
        << "          - {type: RectTransform, rect: [" << i % 10 * 100 << ", " << i / 10 * 90 << ", 90, 80]}\n"
        << "          - {type: Image, color: [1, 1, 1, 1]}\n"
        << "          - {type: Button, onClick: [{target: \"Canvas/Button" << (i + 1) % 200 << "\", call: Press}]}\n"
        << "        children:\n          - name: Text\n            components: [{type: Text, text: \"B" << i
        << "\"}]\n";
  out << "  - name: ImageTarget\n    components: [{type: ImageTarget}]\n    children:\n";
  for (int i = 0; i < 200; ++i)
    out << "      - name: Part" << i << "\n        position: [" << i << ", 0, 0]\n"
        << "        components: [{type: MeshRenderer, mesh: sphere}, {type: SphereCollider, radius: 0.5}]\n";
  return file.string();
}

std::string LargestScene() {
  fs::path dir = fs::path(GEMAR_SOURCE_DIR) / "scenes";
  std::string best;
  uintmax_t bestSize = 0;
  if (fs::is_directory(dir))
    for (auto& e : fs::recursive_directory_iterator(dir)) {
      if (!e.is_regular_file() || e.path().extension() != ".yaml" || e.path().filename() == "build.yaml") continue;
      if (e.file_size() > bestSize) {
        bestSize = e.file_size();
        best = e.path().string();
      }
    }
  return best.empty() ? GeneratedScene() : best;
}

void BM_LoadLargestScene(benchmark::State& state) {
  const std::string file = LargestScene();
  WorldOptions options;
  options.scenesDir = std::string(GEMAR_SOURCE_DIR) + "/scenes";
  options.assetsDir = std::string(GEMAR_SOURCE_DIR) + "/assets";
  World world(AppRegistry(), options);

  using Clock = std::chrono::steady_clock;
  double loadSeconds = 0, parseSeconds = 0;
  size_t objects = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    SceneLoader loader(world, file, file, options.assetsDir);
    LoadedScene scene;
    if (!loader.Load(scene)) {
      state.SkipWithError(("the scene does not load: " + (loader.errors().empty() ? file : loader.errors()[0])).c_str());
      return;
    }
    objects = scene.objects.size();
    world.ReplaceScene(std::move(scene.objects), std::move(scene.templates));
    auto t1 = Clock::now();
    YAML::Node doc = YAML::LoadFile(file);
    benchmark::DoNotOptimize(doc);
    auto t2 = Clock::now();
    loadSeconds += std::chrono::duration<double>(t1 - t0).count();
    parseSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  double n = static_cast<double>(state.iterations());
  state.SetLabel(fs::path(file).filename().string());
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["load_us_per_object"] = objects ? loadSeconds / n / static_cast<double>(objects) * 1e6 : 0;
  state.counters["ratio"] = parseSeconds > 0 ? loadSeconds / parseSeconds : 0;
}
BENCHMARK(BM_LoadLargestScene)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gemar
