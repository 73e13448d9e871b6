// Helpers for the front-end tests: scenario text written to a file of its own,
// `gemar run` played on it in-process, and the fixture folders' paths.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/lib/runner.h"

namespace gemar::testing {

inline std::string Fixture(const std::string& name) { return std::string(GEMAR_SOURCE_DIR) + "/tests/fixtures/" + name; }

// A file in a folder of this test alone (tests run in parallel processes).
inline std::string WriteScenario(const std::string& text, const std::string& name = "scenario.yaml") {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string test = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : test)
    if (c == '/') c = '_';
  auto dir = std::filesystem::temp_directory_path() / ("gemar-" + std::to_string(getpid())) / test;
  std::filesystem::create_directories(dir);
  std::string file = (dir / name).string();
  std::ofstream(file) << text;
  return file;
}

struct RunResult {
  int code = -1;
  std::string out;
  std::string err;
};

inline RunResult Play(const std::string& file, bool jsonl = false) {
  std::ostringstream out, err;
  RunOptions options;
  options.jsonl = jsonl;
  RunResult r;
  r.code = RunScenarioFile(file, options, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// A scenario on the runner's fixture scenes, starting at "Main".
inline RunResult PlaySteps(const std::string& steps, bool jsonl = false) {
  return Play(WriteScenario("scenes: " + Fixture("app") + "\nstart: Main\nsteps:\n" + steps), jsonl);
}

}  // namespace gemar::testing
