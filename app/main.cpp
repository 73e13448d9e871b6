// gemar: the app's command line. `run` plays a scenario headless and prints its
// trace, `play` opens the desktop player, `shot` writes a frame as a PNG,
// `check` reports every problem of the scenes, `soak` plays random input on
// every scene, `scenes` lists the build list with its indices, `track` runs the
// camera tracker over a video or a camera.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string_view>

#include "app/camera/camera_module.h"
#include "app/lib/checker.h"
#include "app/lib/registry.h"
#include "app/draw/shot.h"
#include "app/lib/runner.h"
#include "app/lib/soak.h"
#include "app/player/player.h"
#include "platform/core/suggest.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"

namespace {

// Builds a whole World only to reach its scene manager, which reads the build list from the given
// folder. The list goes to stdout and a failure to stderr with exit code 2, so piped output holds
// nothing but index, tab and path lines.
int ListScenes(const std::string& scenesDir) {
  gemar::WorldOptions options;
  options.scenesDir = scenesDir;
  gemar::World world(gemar::AppRegistry(), options);
  std::string error;
  if (!world.scenes().ReadBuildList(error)) {
    std::cerr << error << "\n";
    return 2;
  }
  // A reference into the world's scene manager, so the world has to outlive the loop. The index
  // printed is the position in this list, counted from 0.
  const auto& list = world.scenes().buildList();
  for (size_t i = 0; i < list.size(); ++i) std::cout << i << "\t" << list[i] << "\n";
  return 0;
}

// "unknown command", "unknown option": the parse error with the nearest known name.
int UnknownArguments(const CLI::App& app, const std::vector<std::string>& extras) {
  // Called without a filter, get_subcommands() gives the commands found on the command line, at
  // most one here because of require_subcommand(0, 1). After the loop `at` is that command, or
  // still the app when none was recognised. For "gemar play --scrpt" it is play, so messages start
  // with "gemar play" and suggestions come from play's own options.
  const CLI::App* at = &app;
  for (const CLI::App* sub : app.get_subcommands()) at = sub;
  std::string who = at == &app ? "gemar" : "gemar " + at->get_name();
  for (const std::string& word : extras) {
    if (word.starts_with("-")) {
      std::vector<std::string> known;
      // get_lnames() gives long names without their dashes, so "--" is put back to compare like
      // with like: "--scrpt" is held against "--script". Positionals such as "scene" have no long
      // name and add nothing to the list.
      for (const CLI::Option* o : at->get_options())
        for (const std::string& name : o->get_lnames()) known.push_back("--" + name);
      std::cerr << who << ": unknown option \"" << word << "\"" << gemar::DidYouMean(word, known) << "\n";
    } else if (at == &app) {
      std::vector<std::string> known;
      // The empty filter matters: with it get_subcommands returns every registered command, while
      // the call without arguments returns only those parsed, which in this branch are none.
      for (const CLI::App* sub : app.get_subcommands({})) known.push_back(sub->get_name());
      std::cerr << "gemar: unknown command \"" << word << "\"" << gemar::DidYouMean(word, known) << "\n";
      break;  // what follows it belongs to no command
    } else {
      std::cerr << who << ": unexpected argument \"" << word << "\"\n";
    }
  }
  std::cerr << "Run with --help for more information.\n";
  return 2;
}

}  // namespace

// Registers every command with its options, parses once, turns away leftover words, then hands
// over to the one command that was given. The command's own function supplies the exit code;
// arguments that cannot be used end in 2 before it is called.
int main(int argc, char** argv) {
  CLI::App app{"gemar: the AR companion app of a toy gem (headless front ends)", "gemar"};
  // Zero commands is allowed so that a bare "gemar" reaches the help text at the end. With the
  // maximum of one reached, a later command name is an ordinary word: in "gemar scenes run", "run"
  // is reported as an unexpected argument of scenes.
  app.require_subcommand(0, 1);
  app.set_version_flag("--version", std::string("gemar ") + GEMAR_VERSION);
  // Unknown words are collected instead of raising a parse error, which lets UnknownArguments add
  // a suggestion. Subcommands copy this setting when they are created, so it has to come before
  // the first add_subcommand.
  app.allow_extras();

  // CLI11 keeps references to the variables bound below and writes to them during app.parse. They
  // therefore live in main's scope, and their values mean nothing as user input until the parse
  // has succeeded.
  std::string scenario;
  gemar::RunOptions runOptions;
  auto* run = app.add_subcommand("run", "Play a scenario file headless and print its trace; exit 0 when every "
                                        "expect held, 1 when one failed, 2 for a malformed scenario");
  run->add_option("scenario", scenario, "The scenario file (SCENARIO.yaml)")->required();
  run->add_flag("--jsonl", runOptions.jsonl, "Print the trace as JSON lines");
  run->add_option("--seed", runOptions.seed, "Use this seed instead of the scenario header's");
  run->add_option("--keep-events", runOptions.keepEvents,
                  "Keep only the newest N trace events in memory (0: all), for long runs; the printed trace is whole");
  run->add_option("--save-folder", runOptions.saveFolder, "Keep save files in this folder (default: the scenario's "
                                                         "save_folder, else $XDG_DATA_HOME/gemar or ~/.local/share/gemar)");

  gemar::PlayOptions playOptions;
  auto* play = app.add_subcommand("play", "Open the desktop player at SCENE (build index, path or name; default 0); "
                                          "exit 2 when it cannot start");
  play->add_option("scene", playOptions.scene,
                   "The start scene: a build index, a scene path or a name, or a scene file (FILE.yaml), listed or not");
  play->add_option("--save-folder", playOptions.saveFolder, "Keep save files in this folder");
  play->add_option("--script", playOptions.script, "Play the input steps of a scenario file as if typed and clicked");
  play->add_option("--frames", playOptions.frames, "Close after this many frames (0: when the window closes)")
      ->check(CLI::NonNegativeNumber);
  play->add_flag("--trace", playOptions.trace, "Print the trace as text lines while playing");
  play->add_option("--screenshot", playOptions.screenshot,
                   "Write the last frame as this PNG file (with --frames, else when the window closes)");
  play->add_option("--record", playOptions.record, "Write what you do as a scenario file that gemar run replays");
  // The option is kept in a variable so that --video can exclude it. The exclusion works in both
  // directions, so giving both is a parse error whichever comes first.
  auto* playCamera = play->add_option("--camera", playOptions.camera,
                                      "See the gem through webcam N (the camera tracker) instead of simulating it")
                         ->check(CLI::NonNegativeNumber);
  play->add_option("--video", playOptions.video,
                   "See the gem in a video file or a folder of frames (played in a loop) instead of simulating it")
      ->excludes(playCamera);
  play->add_option("--calibration", playOptions.calibration,
                   "The camera's calibration file (OpenCV YAML) for --camera or --video; one that cannot be used is "
                   "a log line and the default intrinsics");

  gemar::ShotOptions shotOptions;
  std::string shotSize;
  auto* shot = app.add_subcommand("shot", "Play a scenario up to a moment and write that frame as a PNG, drawn "
                                          "offscreen (no display needed); exit 2 when no picture could be made");
  // The exclusion below only rules out a scenario together with --scene. Giving neither still
  // parses, and is caught by hand once shot is dispatched.
  auto* shotScenario = shot->add_option("scenario", shotOptions.scenario, "The scenario file (SCENARIO.yaml)");
  auto* shotScene = shot->add_option("--scene", shotOptions.scene,
                                     "Draw a scene from its start instead (build index, path or name)")
                        ->excludes(shotScenario);
  shot->add_flag("--tracked", shotOptions.tracked, "With --scene: put the gem in view after 2 frames")->needs(shotScene);
  shot->add_option("--at", shotOptions.moments,
                   "The moment, in seconds of game time; several --at write one picture each (see --out)")
      ->required();
  shot->add_option("--out", shotOptions.out,
                   "The PNG file to write; with several --at, \"{at}\" in it is the moment, else -MOMENT is added "
                   "before .png")
      ->required();
  shot->add_option("--save-folder", shotOptions.saveFolder, "Keep save files in this folder");
  // Taken as plain text and split into width and height after the parse, so a malformed size gets
  // a "gemar shot:" message of its own.
  shot->add_option("--size", shotSize, "The picture's size WIDTHxHEIGHT (default: the scenario's screen)");

  gemar::CheckOptions checkOptions;
  auto* check = app.add_subcommand("check", "Load every scene (the build list and every file under the scenes "
                                            "folder, or the FILEs given) and report every problem; exit 0 only "
                                            "when clean");
  check->add_option("files", checkOptions.files, "Scene files to check instead of the whole scenes folder");
  // capture_default_str copies the value the field holds at this moment into the help text, so a
  // default has to be set before the option is registered.
  check->add_option("--scenes", checkOptions.scenesDir, "The scenes folder with its build.yaml")->capture_default_str();
  check->add_option("--assets", checkOptions.assetsDir, "The assets folder")->capture_default_str();
  check->add_flag("--json", checkOptions.json,
                  "One JSON object per problem (file, line, object, field, message) instead of text lines");

  gemar::SoakOptions soakOptions;
  auto* soak = app.add_subcommand("soak", "Play seeded random input on every scene of the build list (or --scenes) "
                                          "and fail on a crash, a hang, a scene change loop or runaway memory; exit "
                                          "0 when every scene held, 1 when one did not, 2 for bad arguments");
  soak->add_option("--seed", soakOptions.seed, "The seed of the input and of the scenes' random numbers")
      ->capture_default_str();
  soak->add_option("--frames", soakOptions.frames, "Frames per scene of the list")
      ->check(CLI::PositiveNumber)->capture_default_str();
  soak->add_option("--scenes", soakOptions.scenes, "The scenes: a build index N, a range A-B or A- (to the end), or a scene path or name "
                                                   "(default: the whole build list)");
  soak->add_option("--scenes-dir", soakOptions.scenesDir, "The scenes folder with its build.yaml")
      ->capture_default_str();
  soak->add_option("--frame-seconds", soakOptions.frameSeconds,
                   "Wall-clock seconds one frame may take before it counts as a hang")
      ->check(CLI::PositiveNumber)->capture_default_str();
  soak->add_option("--max-resident-mb", soakOptions.maxResidentMb, "The bound on resident memory, in MB")
      ->check(CLI::PositiveNumber)->capture_default_str();

  std::string listScenes = "scenes";
  auto* scenes = app.add_subcommand("scenes", "Print the build list: index, a tab, the scene path");
  scenes->add_option("--scenes", listScenes, "The scenes folder with its build.yaml")->capture_default_str();

  gemar::TrackRequest trackOptions;
  std::string makeMarker, makeSequence, sequenceOut;
  int sequenceWidth = 640, sequenceFrames = 0, sequenceQuality = 80;
  auto* track = app.add_subcommand("track", "Run the camera tracker over a video file, a folder of pictures or a "
                                            "camera; print per frame the status, the pose and the virtual buttons");
  track->add_option("video", trackOptions.input, "The video file or folder of pictures (VIDEO)");
  track->add_option("--camera", trackOptions.camera, "A camera by index instead of a video");
  track->add_flag("--jsonl", trackOptions.jsonl, "Print JSON lines");
  track->add_option("--marker", trackOptions.marker, "The marker description")->capture_default_str();
  track->add_option("--calibration", trackOptions.calibration, "The camera's calibration file (OpenCV YAML)");
  track->add_option("--settings", trackOptions.settings, "Tracker settings (YAML)");
  track->add_option("--frames", trackOptions.maxFrames, "Stop after this many frames");
  track->add_option("--make-marker", makeMarker,
                    "Draw the gem marker into this folder (gem.png, its feature cache) and docs/gem-marker-print.png");
  track->add_option("--make-sequence", makeSequence, "Render a synthetic test sequence by name (see docs/tracker.md)");
  track->add_option("--out", sequenceOut, "Where --make-sequence writes: NAME.avi or a folder");
  track->add_option("--width", sequenceWidth, "Width of the rendered sequence")->capture_default_str();
  track->add_option("--length", sequenceFrames, "Frames of the rendered sequence (0: its own length)");
  track->add_option("--quality", sequenceQuality, "JPEG quality of a rendered .avi")->capture_default_str();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit() prints the message, or the help or version text, which CLI11 also delivers as
    // exceptions. Those give 0 and stay 0; CLI11's own error codes, such as 106 for a missing
    // required option, all become 2, because 1 is the code run and soak use for something that did
    // not hold.
    int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  // remaining() covers only the words the top level could not place; each subcommand holds its own
  // leftovers, so both are gathered. This has to happen before dispatch, since the parse succeeds
  // even with a mistyped option, which would otherwise be dropped silently.
  std::vector<std::string> extras = app.remaining();
  for (const CLI::App* sub : app.get_subcommands())
    for (const std::string& word : sub->remaining()) extras.push_back(word);
  if (!extras.empty()) return UnknownArguments(app, extras);

  // A subcommand converts to true when it was on the command line. At most one can be, so the
  // order of these tests does not matter.
  if (*run) return gemar::RunScenarioFile(scenario, runOptions, std::cout, std::cerr);
  if (*play) return gemar::Play(playOptions, std::cout, std::cerr);
  if (*shot) {
    // Equal means both are empty or both are filled. With scenario "a.yaml" and no scene the test
    // is false == true, and the command goes on.
    if (shotOptions.scenario.empty() == shotOptions.scene.empty()) {
      std::cerr << "gemar shot: give a scenario file or --scene SCENE (one of them)\n";
      return 2;
    }
    std::string error;
    // Without --size the parser is not called, so width and height keep the values ShotOptions
    // gave them.
    if (!shotSize.empty() && !gemar::ParseShotSize(shotSize, shotOptions.width, shotOptions.height, error)) {
      std::cerr << "gemar shot: " << error << "\n";
      return 2;
    }
    return gemar::ShotCommand(shotOptions, std::cerr);
  }
  if (*soak) return gemar::SoakCommand(soakOptions, std::cout, std::cerr);
  if (*check) return gemar::CheckCommand(checkOptions, std::cout);
  if (*scenes) return ListScenes(listScenes);
  if (*track) {
    std::string error;
    // All of track's work, drawing markers and rendering sequences included, goes through this
    // module, so it is fetched first. A null result means none is available and `error` says why.
    const gemar::CameraModule* camera = gemar::CameraModule::Get(error);
    if (!camera) {
      std::cerr << "track: " << error << "\n";
      return 2;
    }
    // The three modes are tried in a fixed order and the first one asked for ends the command:
    // with --make-marker present, --make-sequence and any video are ignored. The print path is
    // relative to the working directory.
    if (!makeMarker.empty()) return camera->makeMarker(makeMarker, "docs/gem-marker-print.png", std::cout, std::cerr);
    if (!makeSequence.empty()) {
      // Checked here and not marked as required, because --out is needed only when a sequence is
      // rendered.
      if (sequenceOut.empty()) {
        std::cerr << "track --make-sequence needs --out NAME.avi or --out FOLDER\n";
        return 2;
      }
      return camera->makeSequence(makeSequence, sequenceOut, sequenceWidth, sequenceFrames, sequenceQuality, std::cout,
                                  std::cerr);
    }
    // A negative index stands for no camera, since 0 is a valid one. "a.avi" with --camera 0 gives
    // false == false and is refused, as is giving neither (true == true); "a.avi" alone gives
    // false == true and passes.
    if (trackOptions.input.empty() == (trackOptions.camera < 0)) {
      std::cerr << "track: give a video file or folder, or --camera N (one of them)\n";
      return 2;
    }
    return camera->track(trackOptions, std::cout, std::cerr);
  }
  // Reached only when no command was given, which counts as success.
  std::cout << app.help();
  return 0;
}
