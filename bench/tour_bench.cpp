// The guided tour scenario played headless through the runner, as `gemar run`
// plays it: the counter `ratio` is simulated seconds per wall-clock second (the
// aim: at least 2,000 on a busy machine).
//
// BM_RunOneStepScenario: `gemar run` of a one-frame scenario as a process, against
// /bin/true started the same way (posix_spawn, output to /dev/null, waited for):
// what starting the app costs. The aim is under 30 ms for the command.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Seconds from starting `argv` to its end; -1 when it cannot start or fails.
double ProcessSeconds(std::vector<std::string> argv) {
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}

void BM_RunOneStepScenario(benchmark::State& state) {
  std::filesystem::current_path(GEMAR_SOURCE_DIR);
  double run = 0, truth = 0;
  for (auto _ : state) {
    double r = ProcessSeconds({GEMAR_EXECUTABLE, "run", "tests/fixtures/startup/one_frame.yaml"});
    double t = ProcessSeconds({"/bin/true"});
    if (r < 0 || t < 0) {
      state.SkipWithError("gemar run of the one-frame scenario (or /bin/true) failed");
      return;
    }
    run += r;
    truth += t;
    state.SetIterationTime(r);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["run_ms"] = run / n * 1e3;
  state.counters["true_ms"] = truth / n * 1e3;
  state.counters["ratio"] = truth > 0 ? run / truth : 0;
}
BENCHMARK(BM_RunOneStepScenario)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace gemar
