// gemar: the app's command line. `run` plays a scenario headless and prints its
// trace, `play` opens the desktop player, `shot` writes a frame as a PNG,
// `check` reports every problem of the scenes, `scenes` lists the build list
// with its indices.
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/lib/checker.h"
#include "app/lib/registry.h"
#include "app/draw/shot.h"
#include "app/lib/runner.h"
#include "app/player/player.h"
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

  gemar::PlayOptions playOptions;
  auto* play = app.add_subcommand("play", "Open the desktop player at SCENE (build index, path or name; default 0); "
                                          "exit 2 when it cannot start");
  play->add_option("scene", playOptions.scene, "The start scene: a build index, a scene path or a name");
  play->add_option("--script", playOptions.script, "Play the input steps of a scenario file as if typed and clicked");
  play->add_option("--frames", playOptions.frames, "Close after this many frames (0: when the window closes)")
      ->check(CLI::NonNegativeNumber);
  play->add_flag("--trace", playOptions.trace, "Print the trace as text lines while playing");
  play->add_option("--screenshot", playOptions.screenshot, "With --frames: write the last frame as this PNG file");

  gemar::ShotOptions shotOptions;
  std::string shotSize;
  auto* shot = app.add_subcommand("shot", "Play a scenario up to a moment and write that frame as a PNG, drawn "
                                          "offscreen (no display needed); exit 2 when no picture could be made");
  shot->add_option("scenario", shotOptions.scenario, "The scenario file (SCENARIO.yaml)")->required();
  shot->add_option("--at", shotOptions.at, "The moment, in seconds of game time")->required();
  shot->add_option("--out", shotOptions.out, "The PNG file to write")->required();
  shot->add_option("--size", shotSize, "The picture's size WIDTHxHEIGHT (default: the scenario's screen)");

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
  if (*play) return gemar::Play(playOptions, std::cout, std::cerr);
  if (*shot) {
    std::string error;
    if (!shotSize.empty() && !gemar::ParseShotSize(shotSize, shotOptions.width, shotOptions.height, error)) {
      std::cerr << "gemar shot: " << error << "\n";
      return 2;
    }
    return gemar::ShotCommand(shotOptions, std::cerr);
  }
  if (*check) return gemar::CheckScenes(checkScenes, checkAssets, std::cout);
  if (*scenes) return ListScenes(listScenes);
  std::cout << app.help();
  return 0;
}
