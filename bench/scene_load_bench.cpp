// Loading the largest scene file of scenes/ (picked by size when the benchmark
// starts; a generated scene when there is none): reading, building and waking
// every object, per object, against yaml-cpp's parse of the same file alone.
// The counter `ratio` is the whole load over the parse; parsed files are kept
// across loads, so from the second load on the parse is not repeated.
//
// BM_SceneLoadPerObject: a generated scene of N objects (canvas buttons, and
// marker content with renderers, colliders and bodies) loaded as at a first
// visit (its file just written), brought to life and run for one frame, in which
// the physics places every body; for N = 100, 1,000, 10,000 and 30,000. The
// counter `ratio` is the time per object over that of the 1,000-object scene
// loaded the same way in the same run: the aim is a load linear in the object
// count, at most 1.3 at 30,000.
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

// N objects: a third canvas buttons with a label, the rest marker content, one
// in four of which has a body.
std::string SizedScene(int objects) {
  fs::path file = fs::temp_directory_path() /
                  ("gemar-bench-scene-" + std::to_string(objects) + "-" + std::to_string(getpid()) + ".yaml");
  std::ofstream out(file);
  int buttons = objects / 6;  // each a button and its label
  int parts = objects - 2 * buttons - 2;
  out << "objects:\n  - name: Canvas\n    components: [{type: Canvas}]\n    children:\n";
  for (int i = 0; i < buttons; ++i)
    out << "      - name: Button" << i << "\n        components:\n"
        << "          - {type: RectTransform, rect: [" << i % 10 * 100 << ", " << i / 10 % 20 * 90 << ", 90, 80]}\n"
        << "          - {type: Image, color: [1, 1, 1, 1]}\n"
        << "        children:\n          - name: Text\n            components: [{type: Text, text: \"B" << i << "\"}]\n";
  out << "  - name: ImageTarget\n    components: [{type: ImageTarget}]\n    children:\n";
  for (int i = 0; i < parts; ++i) {
    out << "      - name: Part" << i << "\n        position: [" << i % 100 * 1.5 << ", " << i / 10000 * 3 << ", "
        << i / 100 % 100 * 1.5 << "]\n        components: [{type: MeshRenderer, mesh: sphere}, {type: SphereCollider, radius: 0.5}";
    if (i % 4 == 0) out << ", {type: Rigidbody, useGravity: false}";
    out << "]\n";
  }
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

// Seconds to load `file` as at a first visit, bring it to life and run one frame.
double FirstVisitSeconds(World& world, const std::string& file, const std::string& assets, size_t& objects) {
  // A new modification time: the load parses the file as at its first visit.
  static int touches = 0;
  fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::seconds(++touches));
  auto t0 = std::chrono::steady_clock::now();
  SceneLoader loader(world, file, file, assets);
  LoadedScene scene;
  if (!loader.Load(scene)) return -1;
  objects = scene.objects.size();
  world.ReplaceScene(std::move(scene.objects), std::move(scene.templates));
  world.Frame(1.0f / 60);
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  world.ReplaceScene({}, {});  // the scene goes outside the measurement
  return s;
}

void BM_SceneLoadPerObject(benchmark::State& state) {
  const std::string file = SizedScene(static_cast<int>(state.range(0)));
  const std::string reference = SizedScene(1000);
  WorldOptions options;
  options.scenesDir = std::string(GEMAR_SOURCE_DIR) + "/scenes";
  options.assetsDir = std::string(GEMAR_SOURCE_DIR) + "/assets";
  World world(AppRegistry(), options);
  world.trace().SetKeeping(false);
  double seconds = 0, referenceSeconds = 0;
  size_t objects = 0, referenceObjects = 0;
  for (auto _ : state) {
    double s = FirstVisitSeconds(world, file, options.assetsDir, objects);
    double r = FirstVisitSeconds(world, reference, options.assetsDir, referenceObjects);
    if (s < 0 || r < 0) {
      state.SkipWithError("the generated scene does not load");
      break;
    }
    seconds += s;
    referenceSeconds += r;
    state.SetIterationTime(s);
  }
  fs::remove(file);
  fs::remove(reference);
  double n = static_cast<double>(state.iterations());
  double perObject = objects ? seconds / n / static_cast<double>(objects) : 0;
  double referencePerObject = referenceObjects ? referenceSeconds / n / static_cast<double>(referenceObjects) : 0;
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["us_per_object"] = perObject * 1e6;
  state.counters["ratio"] = referencePerObject > 0 ? perObject / referencePerObject : 0;
}
BENCHMARK(BM_SceneLoadPerObject)->Arg(100)->Arg(1000)->Arg(10000)->Arg(30000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace gemar
