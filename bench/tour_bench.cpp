// The guided tour scenario played headless through the runner, as `gemar run`
// plays it: the counter `ratio` is simulated seconds per wall-clock second.
// The simulated time is that of the tour's last trace event (its final scene
// load, which ends the tour).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "app/lib/runner.h"

namespace gemar {
namespace {

// The time field of the last line of a text trace: "40 0.667 scene ...".
double LastEventTime(const std::string& trace) {
  std::istringstream lines(trace);
  std::string line, last;
  while (std::getline(lines, line))
    if (!line.empty()) last = line;
  std::istringstream fields(last);
  long long frame = 0;
  double time = 0;
  fields >> frame >> time;
  return time;
}

void BM_GuidedTour(benchmark::State& state) {
  // The scenario names the app's scenes and assets relative to the repository.
  std::filesystem::current_path(GEMAR_SOURCE_DIR);
  const std::string file = "tests/scenarios/tour.yaml";
  using Clock = std::chrono::steady_clock;
  double wall = 0, simulated = 0;
  for (auto _ : state) {
    std::ostringstream out, err;
    auto t0 = Clock::now();
    int status = RunScenarioFile(file, RunOptions{}, out, err);
    auto t1 = Clock::now();
    if (status != 0) {
      state.SkipWithError(("the tour did not pass: " + err.str()).c_str());
      return;
    }
    wall += std::chrono::duration<double>(t1 - t0).count();
    simulated += LastEventTime(out.str());
  }
  state.counters["simulated_s_per_run"] = simulated / static_cast<double>(state.iterations());
  state.counters["ratio"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(BM_GuidedTour)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gemar
