// Who may include whom (docs/families.md): the engine layer includes no family,
// a family builds on the engine layer and on the marker model of ar/ only, and
// the games and the shell share games/scoring/, never each other. Every source
// file of the repository is read, so a new family is held to the rule at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace gemar::testing {
namespace {

namespace fs = std::filesystem;

// The family of a source path relative to the repository: "platform",
// "games/pong", "shell"...; "" for the front ends, tests and tools (free to include anything).
std::string FamilyOf(const std::string& path) {
  std::string top = path.substr(0, path.find('/'));
  if (top == "app" || top == "tests" || top == "bench" || top == "build" || top == "scenes" || top == "assets" ||
      top == "docs" || top == "scripts" || top.empty() || top[0] == '.')
    return "";
  if (top == "games") {
    size_t second = path.find('/', 6);
    return second == std::string::npos ? "" : path.substr(0, second);
  }
  return path.find('/') == std::string::npos ? "" : top;
}

// Whether a file of `family` may include the project header `header`.
bool MayInclude(const std::string& family, const std::string& header) {
  std::string to = FamilyOf(header);
  if (to == family || to == "platform") return true;
  if (family == "platform") return false;
  if (header == "ar/marker_event_handler.h") return true;  // the marker model every family may extend
  // The catch game's butterflies are the story's flock, reached through its public operations and fields.
  if (family == "games/butterflies" && (header == "story/global_flock.h" || header == "story/monarch_flock.h"))
    return true;
  bool sharesScoring = family.rfind("games/", 0) == 0 || family == "shell";
  return sharesScoring && to == "games/scoring";
}

TEST(FamilyRules, EveryIncludeStaysWithinWhatItsFamilyMayUse) {
  const fs::path root = GEMAR_SOURCE_DIR;
  const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
  std::vector<std::string> broken;
  for (const fs::directory_entry& top : fs::directory_iterator(root)) {
    if (!top.is_directory() || FamilyOf(top.path().filename().string() + "/x/y").empty()) continue;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(top.path())) {
      std::string ext = file.path().extension().string();
      if (!file.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::string rel = fs::relative(file.path(), root).generic_string();
      std::string family = FamilyOf(rel);
      std::ifstream in(file.path());
      std::smatch m;
      int line = 0;
      for (std::string text; std::getline(in, text);) {
        ++line;
        if (std::regex_search(text, m, include) && fs::exists(root / m[1].str()) && !MayInclude(family, m[1].str()))
          broken.push_back(rel + ":" + std::to_string(line) + ": " + family + " includes " + m[1].str());
      }
    }
  }
  EXPECT_TRUE(broken.empty()) << [&] {
    std::string all;
    for (auto& b : broken) all += b + "\n";
    return all;
  }();
}

TEST(FamilyRules, TheRuleItself) {
  struct Case {
    const char* family;
    const char* header;
    bool allowed;
  } cases[] = {
      {"platform", "platform/core/math.h", true},      {"platform", "ar/marker_event_handler.h", false},
      {"platform", "games/scoring/score.h", false},    {"sensations", "ar/marker_event_handler.h", true},
      {"sensations", "ar/delayed_tracking_lost.h", false}, {"games/pong", "games/scoring/score.h", true},
      {"games/pong", "games/arcade/ski_object.h", false}, {"games/butterflies", "story/monarch_flock.h", true},
      {"games/butterflies", "story/monarch_manager.h", false}, {"games/pong", "story/monarch_flock.h", false}, {"shell", "games/scoring/score_manager.h", true},
      {"sensations", "games/scoring/score.h", false},  {"games/pong", "shell/scene_nav.h", false},
      {"ar", "ar/register.h", true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.allowed, MayInclude(c.family, c.header)) << c.family << " -> " << c.header;
}

}  // namespace
}  // namespace gemar::testing
