// `gemar run`: plays a scenario file headless on a fixed clock and prints the
// trace as it happens (text or JSON lines), the same bytes for the same file.
// Exit status: 0 when every expectation held, 1 when one failed, 2 when malformed.
#pragma once

#include <ostream>
#include <string>

namespace gemar {

struct RunOptions {
  bool jsonl = false;
  // When set, receives the game time at which the run ended (benchmarks).
  double* simulatedSeconds = nullptr;
};

int RunScenarioFile(const std::string& file, const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace gemar
