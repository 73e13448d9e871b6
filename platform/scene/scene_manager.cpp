/*
 * Resolves scene names against the build list and swaps the world's scene for a newly loaded one.
 * LoadScene and LoadSceneAsync only queue a build index with a frame count; CompletePendingLoads
 * counts the frames down and hands due entries to LoadNow. LoadNow, LoadFileNow and Reload all end
 * in Load, which builds the new scene aside, records the attempt in last_, and calls ReplaceScene
 * only when the file had no problems. buildList_ starts empty, so ReadBuildList has to run before
 * an index or a name can resolve.
 */
#include "platform/scene/scene_manager.h"

#include <yaml-cpp/yaml.h>

#include <filesystem>

#include "platform/ar/tracker.h"
#include "platform/run/world.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/yaml_text.h"

namespace gemar {

SceneManager::SceneManager(World& world) : world_(world) {}

bool SceneManager::ReadBuildList(std::string& error) {
  std::string file = world_.options().scenesDir + "/build.yaml";
  try {
    YAML::Node doc = LoadYamlFile(file);
    YAML::Node list = doc["scenes"];
    if (!list || !list.IsSequence()) {
      error = file + ": expected a list \"scenes:\" of scene paths";
      return false;
    }
    // Cleared only once "scenes" is known to be a list, so an unreadable file leaves the earlier
    // list in place.
    buildList_.clear();
    for (auto item : list) {
      if (!item.IsScalar()) {
        error = fmt::format("{}:{}: expected a scene path", file, item.Mark().line + 1);
        return false;
      }
      buildList_.push_back(item.Scalar());
    }
    return true;
  } catch (const YAML::BadFile&) {
    // BadFile is itself a YAML::Exception, so it has to be caught ahead of the general handler.
    error = file + ": cannot read the build list";
  } catch (const YAML::Exception& e) {
    error = fmt::format("{}:{}: {}", file, e.mark.line + 1, e.msg);
  }
  return false;
}

std::string SceneManager::NameOf(std::string_view path) {
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string SceneManager::FileOf(std::string_view path) const {
  constexpr std::string_view prefix = "Scenes/";
  std::string_view rel = path.starts_with(prefix) ? path.substr(prefix.size()) : path;
  return world_.options().scenesDir + "/" + std::string(rel) + ".yaml";
}

// Full paths are tried over the whole list before bare names. With "Scenes/A/Home" at 0 and "Home"
// at 1, asking for "Home" gives 1, not 0.
int SceneManager::IndexOf(std::string_view pathOrName) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == pathOrName) return static_cast<int>(i);
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (NameOf(buildList_[i]) == pathOrName) return static_cast<int>(i);
  return -1;
}

void SceneManager::Request(int index, int frames) {
  if (index < 0 || index >= sceneCountInBuildSettings()) {
    world_.log().Format("No scene at build index {} (the build list holds {} scenes); nothing is loaded", index,
                        buildList_.size());
    return;
  }
  pending_.push_back({index, frames});
}

void SceneManager::LoadScene(int buildIndex) { Request(buildIndex, 1); }
void SceneManager::LoadSceneAsync(int buildIndex) { Request(buildIndex, kBackgroundFrames); }

void SceneManager::LoadScene(std::string_view pathOrName) {
  int index = IndexOf(pathOrName);
  if (index < 0) return world_.log().Format("Scene \"{}\" is not in the build list; nothing is loaded", pathOrName);
  Request(index, 1);
}

void SceneManager::LoadSceneAsync(std::string_view pathOrName) {
  int index = IndexOf(pathOrName);
  if (index < 0) return world_.log().Format("Scene \"{}\" is not in the build list; nothing is loaded", pathOrName);
  Request(index, kBackgroundFrames);
}

bool SceneManager::LoadNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    world_.log().Format("No scene at build index {}; nothing is loaded", buildIndex);
    return false;
  }
  const std::string& path = buildList_[static_cast<size_t>(buildIndex)];
  return Load(path, FileOf(path), buildIndex);
}

std::string SceneManager::PathOfFile(const std::string& file) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Both sides are made absolute and canonical, so links and ".." parts cannot hide that the file
  // lies under the scenes folder.
  fs::path full = fs::weakly_canonical(fs::absolute(file, ec), ec);
  fs::path scenes = fs::weakly_canonical(fs::absolute(world_.options().scenesDir, ec), ec);
  fs::path rel = full.lexically_relative(scenes);
  // A relative path that is empty or starts with ".." lies outside the folder; such a file keeps
  // its given path, without extension or "Scenes/" prefix. Inside, GlobalHome/Intro.yaml becomes
  // "Scenes/GlobalHome/Intro", which FileOf maps back.
  bool inside = !rel.empty() && *rel.begin() != "..";
  fs::path stem = (inside ? rel : fs::path(file)).replace_extension();
  return (inside ? "Scenes/" : "") + stem.generic_string();
}

bool SceneManager::LoadFileNow(const std::string& file) {
  std::string path = PathOfFile(file);
  return Load(path, file, IndexOf(path));
}

bool SceneManager::Load(const std::string& path, const std::string& file, int buildIndex) {
  SceneLoader loader(world_, file, file, world_.options().assetsDir);
  LoadedScene scene;
  bool loaded = loader.Load(scene);
  // Stored before the result is checked, so lastLoad shows the problems of a failed load and
  // Reload can retry its file.
  last_ = SceneLoad{path, file, buildIndex, loader.files(), loader.errors()};
  if (!loaded) {
    for (auto& e : loader.errors()) world_.log().Write(e);
    world_.log().Format("Scene \"{}\" has problems; nothing is loaded", path);
    return false;
  }
  // Set ahead of ReplaceScene, so GetActiveScene already names the new scene while that call runs.
  active_ = SceneInfo{path, NameOf(path), buildIndex};
  world_.trace().Add("scene", {{"index", int64_t{buildIndex}}, {"path", path}, {"name", active_.name}});
  world_.ReplaceScene(std::move(scene.objects), std::move(scene.templates));
  // A scene with marker objects runs the tracker: its started listeners hear
  // so at the next tracker phase (once the camera permission allows).
  bool markers = !world_.FindObjectsOfType<ImageTarget>(true).empty();
  world_.tracker().SceneLoaded(markers);
  if (markers) world_.tracker().QueueStarted();
  return true;
}

bool SceneManager::Reload() {
  if (last_.file.empty()) return false;
  // Load assigns last_ while still holding references to its path and file arguments, so they come
  // from a copy.
  SceneLoad again = last_;
  return Load(again.path, again.file, again.buildIndex);
}

void SceneManager::CompletePendingLoads() {
  // Loads complete in the order they were asked for; each replaces the last.
  std::vector<Pending> due;
  std::vector<Pending> later;
  // An entry queued with 1 frame is due at the next call, one with 3 at the third call. Order is
  // kept among entries due together, but a later immediate request still finishes before an
  // earlier background one.
  for (auto p : pending_) (--p.framesLeft <= 0 ? due : later).push_back(p);
  // pending_ is settled before any load runs, so a request made during a load joins the new queue
  // and waits for a later call.
  pending_ = std::move(later);
  for (auto& p : due) LoadNow(p.index);
}

}  // namespace gemar
