#include "app/lib/runner.h"

#include <fmt/format.h>

#include "app/lib/registry.h"
#include "app/lib/scenario.h"
#include "app/lib/step_interpreter.h"
#include "platform/ar/camera_device.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"

namespace gemar {

namespace {

// Thrown out of the steps when the run reaches the time it was asked to stop at.
struct StopReached {};

// The runner's clock: the start scene, then the steps one frame at a time,
// stopping at the asked time when there is one.
class ScenarioRun {
 public:
  ScenarioRun(World& world, const Scenario& scenario, std::optional<double> stopAt)
      : world_(world), scenario_(scenario), input_(world), steps_(world, scenario, input_), stopAt_(stopAt) {
    dt_ = 1.0f / static_cast<float>(scenario.header.fps);
  }

  // Loads the start scene in the first frame; false when it did not load.
  bool Start(int startIndex);
  void PlaySteps() {
    while (steps_.Tick()) Frame();
  }
  // After the steps: frames until the stop time; false when game time stands still.
  bool RunOnToStop();
  int failures() const { return steps_.failures(); }

 private:
  void Frame() {
    world_.Frame(dt_);
    if (stopAt_ && world_.time().time >= *stopAt_ - 1e-9) throw StopReached{};
  }

  World& world_;
  const Scenario& scenario_;
  WorldInput input_;
  StepInterpreter steps_;
  std::optional<double> stopAt_;
  float dt_ = 1.0f / 60;
};

bool ScenarioRun::Start(int startIndex) {
  world_.scenes().LoadScene(startIndex);
  Frame();
  if (world_.scenes().GetActiveScene().buildIndex == startIndex) return true;
  const std::string& path = world_.scenes().buildList()[static_cast<size_t>(startIndex)];
  steps_.Fail(scenario_.header.startLine, "start: scene \"" + path + "\" loaded",
              "the scene did not load (its problems are in the log)");
  return false;
}

bool ScenarioRun::RunOnToStop() {
  double last = world_.time().time;
  for (int64_t n = 0, still = 0; n < kMaxStepFrames && still < kStalledFrames; ++n) {
    Frame();
    still = world_.time().time > last ? 0 : still + 1;
    last = world_.time().time;
  }
  return false;
}

WorldOptions OptionsFor(const ScenarioHeader& h) {
  WorldOptions o;
  o.scenesDir = h.scenesDir.empty() ? "scenes" : h.scenesDir;
  o.assetsDir = "assets";
  o.headless = true;
  o.screenWidth = h.screenWidth;
  o.screenHeight = h.screenHeight;
  return o;
}

// The build index of the start scene, or -1 after writing why there is none.
int StartIndex(const Scenario& s, const SceneManager& scenes, std::ostream& err) {
  const ScenarioHeader& h = s.header;
  int count = scenes.sceneCountInBuildSettings();
  int index = h.startByIndex ? h.startIndex : scenes.IndexOf(h.startName);
  if (index >= 0 && index < count) return index;
  if (h.startByIndex) err << fmt::format("{}:{}: start: no scene at build index {} (the build list holds {})\n", s.file, h.startLine, h.startIndex, count);
  else err << fmt::format("{}:{}: start: \"{}\" is not a scene of the build list\n", s.file, h.startLine, h.startName);
  return -1;
}

int Run(const Scenario& scenario, const RunOptions& options, std::ostream& out, std::ostream& err) {
  const ScenarioHeader& h = scenario.header;
  WorldOptions worldOptions = OptionsFor(h);
  std::optional<ScratchFolder> fresh;
  bool made = true;
  worldOptions.dataFolder = SaveFolderOf(options.saveFolder, h, fresh, made);
  if (!made) {
    err << scenario.file << ": save_folder: no fresh folder could be made in the temporary folder\n";
    return 2;
  }
  World world(AppRegistry(), worldOptions);
  Random::InitState(options.seed.value_or(h.seed));
  world.device().SetPermissionGranted(h.permission == Permission::Granted);
  world.device().SetPermissionAnswer(h.permission != Permission::Denied);
  for (auto& [name, on] : h.tracker) world.cameraDevice().SetCapability(name, on);
  std::string error;
  if (!world.scenes().ReadBuildList(error)) {
    if (h.scenesDir.empty()) err << scenario.file << ": " << error << "\n";
    else err << fmt::format("{}:{}: scenes: {}\n", scenario.file, h.scenesLine, error);
    return 2;
  }
  int start = StartIndex(scenario, world.scenes(), err);
  if (start < 0) return 2;
  // A run with no steps and no stop time checks nothing: an empty or truncated
  // scenario file would otherwise pass unnoticed.
  if (scenario.steps.empty() && !options.stopAt) {
    err << scenario.file << ":0: no steps\n";
    return 2;
  }
  world.trace().SetRetention(options.keepEvents);
  world.trace().SetSink([&](const TraceEvent& e) { out << (options.jsonl ? FormatJson(e) : FormatText(e)) << '\n'; });
  ScenarioRun run(world, scenario, options.stopAt);
  bool stopped = false;
  try {
    if (run.Start(start)) {
      run.PlaySteps();
      if (options.stopAt)
        err << fmt::format("note: {}: the steps end at {:.3f} s; frames go on without input to {} s\n", scenario.file,
                           world.time().time, *options.stopAt);
      if (options.stopAt && !run.RunOnToStop())
        err << fmt::format("{}: the run never reached {} s: game time stopped at {:.3f} s (time scale {})\n",
                           scenario.file, *options.stopAt, world.time().time, world.time().timeScale);
    }
  } catch (const StopReached&) {
    stopped = true;
  }
  world.trace().SetSink(nullptr);
  if (stopped && options.atStop) options.atStop(world);
  if (options.simulatedSeconds) *options.simulatedSeconds = world.time().time;
  out.flush();
  if (run.failures() == 0) return 0;
  err << fmt::format("{}: {} expectation{} failed\n", scenario.file, run.failures(), run.failures() == 1 ? "" : "s");
  return 1;
}

}  // namespace

int RunScenarioFile(const std::string& file, const RunOptions& options, std::ostream& out, std::ostream& err) {
  std::vector<std::string> errors;
  std::optional<Scenario> scenario = ParseScenario(file, errors);
  if (!scenario) {
    for (auto& e : errors) err << e << "\n";
    return 2;
  }
  return RunScenario(*scenario, options, out, err);
}

int RunScenario(const Scenario& scenario, const RunOptions& options, std::ostream& out, std::ostream& err) {
  try {
    return Run(scenario, options, out, err);
  } catch (const std::exception& e) {
    // Nothing a scenario says should get here; if it does, say so rather than die.
    err << scenario.file << ": the run stopped: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace gemar
