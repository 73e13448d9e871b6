// The guided tour scenario played headless through the runner, as `gemar run`
// plays it: the counter `ratio` is simulated seconds per wall-clock second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "app/lib/runner.h"

namespace gemar {
namespace {

void BM_GuidedTour(benchmark::State& state) {
  // The scenario names the app's scenes and assets relative to the repository.
  std::filesystem::current_path(GEMAR_SOURCE_DIR);
  const std::string file = "tests/scenarios/tour.yaml";
  using Clock = std::chrono::steady_clock;
  double wall = 0, simulated = 0;
  for (auto _ : state) {
    std::ostringstream out, err;
    double runSeconds = 0;
    RunOptions options;
    options.simulatedSeconds = &runSeconds;
    auto t0 = Clock::now();
    int status = RunScenarioFile(file, options, out, err);
    auto t1 = Clock::now();
    if (status != 0) {
      state.SkipWithError(("the tour did not pass: " + err.str()).c_str());
      return;
    }
    wall += std::chrono::duration<double>(t1 - t0).count();
    simulated += runSeconds;
  }
  state.counters["simulated_s_per_run"] = simulated / static_cast<double>(state.iterations());
  state.counters["ratio"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(BM_GuidedTour)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gemar
