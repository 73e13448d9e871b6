// gemar: the app's command line. `run` plays a scenario headless and prints its
// trace, `check` reports every problem of the scenes, `scenes` lists the build
// list with its indices.
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/lib/checker.h"
#include "app/lib/registry.h"
#include "app/lib/runner.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"

namespace {

int ListScenes(const std::string& scenesDir) {
  gemar::WorldOptions options;
  options.scenesDir = scenesDir;
  gemar::World world(gemar::AppRegistry(), options);
  std::string error;
  if (!world.scenes().ReadBuildList(error)) {
    std::cerr << error << "\n";
    return 2;
  }
  const auto& list = world.scenes().buildList();
  for (size_t i = 0; i < list.size(); ++i) std::cout << i << "\t" << list[i] << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"gemar: the AR companion app of a toy gem (headless front ends)", "gemar"};
  app.require_subcommand(0, 1);

  std::string scenario;
  gemar::RunOptions runOptions;
  auto* run = app.add_subcommand("run", "Play a scenario file headless and print its trace; exit 0 when every "
                                        "expect held, 1 when one failed, 2 for a malformed scenario");
  run->add_option("scenario", scenario, "The scenario file (SCENARIO.yaml)")->required();
  run->add_flag("--jsonl", runOptions.jsonl, "Print the trace as JSON lines");

  std::string checkScenes = "scenes";
  std::string checkAssets = "assets";
  auto* check = app.add_subcommand("check", "Load every scene of the build list and report every problem; exit 0 "
                                            "only when clean");
  check->add_option("--scenes", checkScenes, "The scenes folder with its build.yaml")->capture_default_str();
  check->add_option("--assets", checkAssets, "The assets folder")->capture_default_str();

  std::string listScenes = "scenes";
  auto* scenes = app.add_subcommand("scenes", "Print the build list: index, a tab, the scene path");
  scenes->add_option("--scenes", listScenes, "The scenes folder with its build.yaml")->capture_default_str();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }

  if (*run) return gemar::RunScenarioFile(scenario, runOptions, std::cout, std::cerr);
  if (*check) return gemar::CheckScenes(checkScenes, checkAssets, std::cout);
  if (*scenes) return ListScenes(listScenes);
  std::cout << app.help();
  return 0;
}
