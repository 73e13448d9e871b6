#include "app/lib/checker.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <map>

#include "app/lib/registry.h"
#include "platform/run/world.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"

namespace gemar {

namespace {

// What the component types' rules see while one scene is checked.
class SceneCheck : public CheckContext {
 public:
  SceneCheck(const SceneManager& scenes, std::string file, int index, std::vector<std::string>& problems)
      : scenes_(scenes), file_(std::move(file)), index_(index), problems_(problems) {}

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

  void CheckObjects(const std::vector<std::unique_ptr<GameObject>>& objects) {
    for (auto& obj : objects)
      for (auto& c : obj->components()) {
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
};

// The line of each build-list entry, for messages about the list itself.
std::vector<int> EntryLines(const std::string& buildFile, size_t count) {
  std::vector<int> lines(count, 0);
  try {
    YAML::Node list = YAML::LoadFile(buildFile)["scenes"];
    for (size_t i = 0; i < count && i < list.size(); ++i) lines[i] = list[i].Mark().line + 1;
  } catch (const YAML::Exception&) {
    // The list was read a moment ago; without lines the messages still name the entry.
  }
  return lines;
}

}  // namespace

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
  SceneManager& scenes = world.scenes();
  std::vector<std::string> problems;
  int checked = 0;

  std::string error;
  if (!scenes.ReadBuildList(error)) {
    out << error << "\n0 scenes checked, 1 problems\n";
    return 1;
  }
  std::string buildFile = scenesDir + "/build.yaml";
  const auto& list = scenes.buildList();
  std::vector<int> lines = EntryLines(buildFile, list.size());
  std::map<std::string, size_t> firstAt;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string& path = list[i];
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
    ++checked;
    SceneLoader loader(world, file, file, assetsDir);
    LoadedScene scene;
    bool loaded = loader.Load(scene);
    problems.insert(problems.end(), loader.errors().begin(), loader.errors().end());
    if (!loaded) continue;  // nothing was built, so there is nothing more to check
    SceneCheck check(scenes, file, static_cast<int>(i), problems);
    check.SetSceneObjects(&scene.objects);
    check.CheckObjects(scene.objects);
    check.SetScope("template");
    check.CheckObjects(scene.templates);
  }

  for (auto& p : problems) out << p << "\n";
  // One fixed form, so scripts can read the counts.
  out << fmt::format("{} scenes checked, {} problems\n", checked, problems.size());
  return problems.empty() ? 0 : 1;
}

}  // namespace gemar
