// `gemar run`: plays a scenario file headless on a fixed clock and prints the
// trace as it happens (text or JSON lines), the same bytes for the same file.
// Exit status: 0 when every expectation held, 1 when one failed, 2 when malformed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace gemar {

class World;

struct Scenario;

struct RunOptions {
  bool jsonl = false;
  // The save folder (`--save-folder`): when set it wins over the scenario's `save_folder`.
  std::string saveFolder;
  // Keeps only about the newest this many trace events in memory (`--keep-events
  // N`; 0 = every event): the printed trace is whole either way, but a trace
  // expectation then sees only the kept events.
  size_t keepEvents = 0;
  // Replaces the header's seed (`gemar run --seed N`).
  std::optional<uint32_t> seed;
  // When set, receives the game time at which the run ended (benchmarks).
  double* simulatedSeconds = nullptr;
  // When set, the run stops in the first frame at which game time reaches this
  // many seconds: later steps are not played, and when the steps end sooner,
  // frames go on until then. `atStop` then gets the world as it is (pictures);
  // it is not called when that time is never reached (time scale 0, a start
  // scene that did not load), which the error stream explains.
  std::optional<double> stopAt;
  std::function<void(World&)> atStop;
};

int RunScenarioFile(const std::string& file, const RunOptions& options, std::ostream& out, std::ostream& err);
// The same for a scenario made in code (`gemar shot --scene`).
int RunScenario(const Scenario& scenario, const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace gemar
