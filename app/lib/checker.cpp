/*
 * Loads scene files into a headless world and gathers faults as lines of text in one shared list,
 * which Report prints at the end and turns into the exit status. The build list is read first,
 * because both the walk over it and the index lookups depend on it. Each scene then goes through
 * CheckFile: the loader's errors, then required fields and the types' own rules through
 * SceneCheck. Faults stay plain text until JSON is asked for; ParseProblem then splits them again,
 * so the wording of messages and its patterns must change together.
 */
#include "app/lib/checker.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "app/lib/registry.h"
#include "platform/core/trace.h"
#include "platform/run/world.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/yaml_text.h"
#include "platform/ui/style.h"

namespace gemar {

namespace {

// What the component types' rules see while one scene is checked.
class SceneCheck : public CheckContext {
 public:
  // Holds the scene manager and the problem list by reference, so both must outlive the check;
  // problems are appended to the caller's list.
  SceneCheck(const SceneManager& scenes, std::string file, int index, std::vector<std::string>& problems,
             std::string assetsDir)
      : scenes_(scenes), file_(std::move(file)), index_(index), problems_(problems), assetsDir_(std::move(assetsDir)) {}

  // Objects of the scene are "object", those of its templates "template".
  void SetScope(const char* what) { what_ = what; }

  void Problem(const Component& at, const std::string& message) override {
    problems_.push_back(fmt::format("{}: {} \"{}\": {}: {}", file_, what_, at.gameObject().Path(), at.type().name, message));
  }
  bool SceneExists(const std::string& pathOrName) const override { return scenes_.IndexOf(pathOrName) >= 0; }
  const std::vector<std::unique_ptr<GameObject>>* SceneObjects() const override { return sceneObjects_; }
  void SetSceneObjects(const std::vector<std::unique_ptr<GameObject>>* objects) { sceneObjects_ = objects; }
  int BuildIndex() const override { return index_; }
  int BuildCount() const override { return scenes_.sceneCountInBuildSettings(); }
  // Refuses an empty or absolute path and one with a ".." part, even where it would resolve inside
  // the folder, as "a/../b.png" does. A directory or a file system error counts as a missing
  // asset.
  bool AssetExists(const std::string& relative) const override {
    std::filesystem::path rel(relative);
    if (relative.empty() || !rel.is_relative()) return false;
    for (auto& part : rel)
      if (part == "..") return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(assetsDir_) / rel, ec);
  }

  void CheckObjects(const std::vector<std::unique_ptr<GameObject>>& objects) {
    for (auto& obj : objects)
      for (auto& c : obj->components()) {
        // A required field without an isSet function cannot be tested and is passed over. The
        // type's rules run afterwards with this object as their context, even when a required
        // field is unset.
        for (const FieldInfo* f : c->type().AllFields())
          if (f->required && f->isSet && !f->isSet(*c))
            problems_.push_back(fmt::format("{}: {} \"{}\": {}.{}: required field is not set", file_, what_, obj->Path(),
                                            c->type().name, f->name));
        c->type().RunChecks(*c, *this);
      }
  }

 private:
  const SceneManager& scenes_;
  std::string file_;
  int index_;
  std::vector<std::string>& problems_;
  const char* what_ = "object";
  const std::vector<std::unique_ptr<GameObject>>* sceneObjects_ = nullptr;
  std::string assetsDir_;
};

// The line of each build-list entry, for messages about the list itself.
std::vector<int> EntryLines(const std::string& buildFile, size_t count) {
  std::vector<int> lines(count, 0);
  try {
    YAML::Node list = LoadYamlFile(buildFile)["scenes"];
    // YAML marks count lines from zero: an entry on the third line has mark 2 and is stored as 3.
    for (size_t i = 0; i < count && i < list.size(); ++i) lines[i] = list[i].Mark().line + 1;
  } catch (const YAML::Exception&) {
    // The list was read a moment ago; without lines the messages still name the entry.
  }
  return lines;
}

// Checks one scene file as the scene at `index` of the list (-1: unlisted).
void CheckFile(World& world, const std::string& file, int index, const std::string& assetsDir,
               std::vector<std::string>& problems) {
  SceneLoader loader(world, file, file, assetsDir);
  LoadedScene scene;
  bool loaded = loader.Load(scene);
  // The loader's errors are copied before the result is looked at, so a failed load still reports
  // them.
  problems.insert(problems.end(), loader.errors().begin(), loader.errors().end());
  if (!loaded) return;  // nothing was built, so there is nothing more to check
  SceneCheck check(world.scenes(), file, index, problems, assetsDir);
  check.SetSceneObjects(&scene.objects);
  check.CheckObjects(scene.objects);
  // Only the scope word changes for templates; rules that ask for SceneObjects still get the
  // scene's own objects.
  check.SetScope("template");
  check.CheckObjects(scene.templates);
}

// Every scene of the build list, with the faults of the list itself; the files checked.
std::set<std::string> CheckBuildList(World& world, const std::string& scenesDir, const std::string& assetsDir,
                                     std::vector<std::string>& problems) {
  SceneManager& scenes = world.scenes();
  std::set<std::string> checked;
  std::string buildFile = scenesDir + "/build.yaml";
  const auto& list = scenes.buildList();
  std::vector<int> lines = EntryLines(buildFile, list.size());
  std::map<std::string, size_t> firstAt;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string& path = list[i];
    // emplace leaves an existing entry alone, so the stored index stays the first one: in the list
    // a, b, a the entry at 2 is reported as first at 0 and is not loaded again.
    auto [it, isNew] = firstAt.emplace(path, i);
    if (!isNew) {
      problems.push_back(fmt::format("{}:{}: scene \"{}\" is listed twice (first at build index {})", buildFile, lines[i],
                                     path, it->second));
      continue;
    }
    std::string file = scenes.FileOf(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
      problems.push_back(fmt::format("{}:{}: scene \"{}\": no scene file {}", buildFile, lines[i], path, file));
      continue;
    }
    // The canonical path lets CheckCommand recognise this file in its folder walk however the path
    // is spelled. Being a set, it also counts two entries that lead to one file once.
    checked.insert(std::filesystem::weakly_canonical(file, ec).string());
    CheckFile(world, file, static_cast<int>(i), assetsDir, problems);
  }
  // The style asset the drawer reads: a malformed one is a problem of the app's files too.
  UiStyle style;
  std::string styleError;
  if (!LoadStyle(assetsDir + "/" + kStyleAsset, style, styleError)) problems.push_back(styleError);
  return checked;
}

std::string Plural(size_t n, const char* word) { return fmt::format("{} {}{}", n, word, n == 1 ? "" : "s"); }

// JsonQuote supplies the quotation marks for the texts it wraps; kind goes in as it is, so it must
// be a plain word.
std::string JsonLine(const CheckProblem& p, const char* kind) {
  return fmt::format("{{\"kind\": \"{}\", \"file\": {}, \"line\": {}, \"object\": {}, \"field\": {}, \"message\": {}}}", kind,
                     JsonQuote(p.file), p.line, JsonQuote(p.object), JsonQuote(p.field), JsonQuote(p.message));
}

// Notes are printed before problems and never affect the status: 0 with no problems, otherwise 1.
int Report(const std::vector<std::string>& problems, const std::vector<std::string>& notes, size_t checked, bool json,
           std::ostream& out) {
  if (json) {
    for (auto& n : notes) out << JsonLine(ParseProblem(n), "note") << "\n";
    for (auto& p : problems) out << JsonLine(ParseProblem(p), "problem") << "\n";
    out << fmt::format("{{\"kind\": \"summary\", \"scenes\": {}, \"problems\": {}, \"notes\": {}}}\n", checked,
                       problems.size(), notes.size());
  } else {
    for (auto& n : notes) out << n << "\n";
    for (auto& p : problems) out << p << "\n";
    // One fixed form, so scripts can read the counts.
    out << Plural(checked, "scene") << " checked, " << Plural(problems.size(), "problem");
    if (!notes.empty()) out << ", " << Plural(notes.size(), "note");
    out << "\n";
  }
  return problems.empty() ? 0 : 1;
}

// At least one dot is needed: "Mover.speed" passes and "Mover" does not, so a line from
// SceneCheck::Problem, which names only the type, keeps that name in its message.
bool IsFieldName(const std::string& s) {
  static const std::regex field(R"re([A-Za-z_]\w*(\.[A-Za-z_]\w*)+)re");
  return std::regex_match(s, field);
}

}  // namespace

CheckProblem ParseProblem(const std::string& text) {
  static const std::regex where(R"re(^(.*?):(\d+): (.*)$)re");
  static const std::regex object(R"re(^(?:object|template|scene) "([^"]*)": (.*)$)re");
  CheckProblem p;
  std::string rest = text;
  std::smatch m;
  if (std::regex_match(text, m, where)) {
    p.file = m[1];
    p.line = std::stoi(m[2]);
    rest = m[3];
  } else if (size_t colon = text.find(": "); colon != std::string::npos) {
    // Lines without a number, such as those SceneCheck writes, split at the first colon and space,
    // and line stays 0.
    p.file = text.substr(0, colon);
    rest = text.substr(colon + 2);
  }
  if (std::regex_match(rest, m, object)) {
    // The match points into rest, so the object must be copied out before rest is overwritten.
    p.object = m[1];
    rest = m[2];
  }
  if (size_t colon = rest.find(": "); colon != std::string::npos && IsFieldName(rest.substr(0, colon))) {
    p.field = rest.substr(0, colon);
    rest = rest.substr(colon + 2);
  }
  p.message = rest;
  return p;
}

int CheckScenes(const std::string& scenesDir, const std::string& assetsDir, std::ostream& out) {
  return CheckScenes(scenesDir, assetsDir, out, AppRegistry());
}

int CheckScenes(const std::string& scenesDir, const std::string& assetsDir, std::ostream& out,
                const TypeRegistry& registry) {
  WorldOptions options;
  options.scenesDir = scenesDir;
  options.assetsDir = assetsDir;
  options.headless = true;
  World world(registry, options);
  std::vector<std::string> problems;
  std::string error;
  // An unreadable build list becomes the single problem, with 0 scenes checked and status 1.
  if (!world.scenes().ReadBuildList(error)) return Report({error}, {}, 0, false, out);
  size_t checked = CheckBuildList(world, scenesDir, assetsDir, problems).size();
  return Report(problems, {}, checked, false, out);
}

int CheckCommand(const CheckOptions& o, std::ostream& out) { return CheckCommand(o, out, AppRegistry()); }

int CheckCommand(const CheckOptions& o, std::ostream& out, const TypeRegistry& registry) {
  namespace fs = std::filesystem;
  WorldOptions options;
  options.scenesDir = o.scenesDir;
  options.assetsDir = o.assetsDir;
  options.headless = true;
  World world(registry, options);
  std::vector<std::string> problems, notes;
  std::string error;
  // Read even when files are given, since their build indexes are looked up in it; a failure is
  // reported only when the list itself is to be checked.
  bool listed = world.scenes().ReadBuildList(error);
  size_t checked = 0;
  if (!o.files.empty()) {
    // Given files: each as the scene its path names (the build index rules apply when it is listed).
    for (const std::string& file : o.files) {
      std::error_code ec;
      if (!fs::is_regular_file(file, ec)) {
        problems.push_back(file + ": no such scene file");
        continue;
      }
      // Counted after the existence test, so a missing file adds a problem but no scene. A file
      // given twice is checked and counted twice.
      ++checked;
      CheckFile(world, file, world.scenes().IndexOf(world.scenes().PathOfFile(file)), o.assetsDir, problems);
    }
    return Report(problems, notes, checked, o.json, out);
  }
  if (!listed) return Report({error}, {}, 0, o.json, out);
  std::set<std::string> seen = CheckBuildList(world, o.scenesDir, o.assetsDir, problems);
  checked = seen.size();
  // The rest of the folder: scene files nobody can reach, still worth checking.
  std::error_code ec;
  std::vector<std::string> rest;
  // A file system error ends the walk through ec instead of throwing, and the files found so far
  // are still checked.
  for (auto it = fs::recursive_directory_iterator(o.scenesDir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::error_code e2;
    // Any build.yaml is skipped, in subfolders too.
    if (!it->is_regular_file(e2) || it->path().extension() != ".yaml" || it->path().filename() == "build.yaml") continue;
    if (!seen.count(fs::weakly_canonical(it->path(), e2).string())) rest.push_back(it->path().string());
  }
  // Directory order is unspecified, so sorting keeps the output the same from run to run.
  std::sort(rest.begin(), rest.end());
  for (const std::string& file : rest) {
    // Being unlisted is only a note and leaves the status alone, but faults found inside such a
    // file count as problems.
    notes.push_back(file + ": note: not in the build list (" + o.scenesDir + "/build.yaml), so no control can load it");
    ++checked;
    CheckFile(world, file, -1, o.assetsDir, problems);
  }
  return Report(problems, notes, checked, o.json, out);
}

}  // namespace gemar
