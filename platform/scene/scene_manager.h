// Scene loading: the build list (scenes/build.yaml), loads by path, by bare
// name (the first scene of the list with that name) or by build index, in an
// immediate form (done at the start of the next frame) and a background form
// (a few frames later). A target that names no scene loads nothing and writes
// a log line; a scene file with problems loads nothing either and the current
// scene stays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gemar {

class World;

struct SceneInfo {
  std::string path;  // "Scenes/GlobalHome/00 - Home 1"
  std::string name;  // "00 - Home 1"
  int buildIndex = -1;
};

// The last load asked for, done or not: what the player watches and shows.
struct SceneLoad {
  std::string path, file;
  int buildIndex = -1;
  std::vector<std::string> files;     // read or resolved by it (scene file, prefabs, assets)
  std::vector<std::string> problems;  // empty when it loaded
};

class SceneManager {
 public:
  static constexpr int kBackgroundFrames = 3;

  explicit SceneManager(World& world);

  // Reads <scenesDir>/build.yaml; false with a message when it cannot.
  bool ReadBuildList(std::string& error);
  const std::vector<std::string>& buildList() const { return buildList_; }
  int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }

  void LoadScene(std::string_view pathOrName);
  void LoadScene(int buildIndex);
  void LoadSceneAsync(std::string_view pathOrName);
  void LoadSceneAsync(int buildIndex);

  const SceneInfo& GetActiveScene() const { return active_; }
  // The build index of a path or bare name, or -1.
  int IndexOf(std::string_view pathOrName) const;
  static std::string NameOf(std::string_view path);
  // The scene file of a build-list path.
  std::string FileOf(std::string_view path) const;

  // Loads a scene right now (start-up, tests, the checker); false when it had problems.
  bool LoadNow(int buildIndex);
  // Loads a scene file right now, listed or not (the player's FILE.yaml, reloads):
  // its path is the file's place under the scenes folder ("Scenes/..."), its
  // build index that path's, or -1 when the list does not name it.
  bool LoadFileNow(const std::string& file);
  // The scene path a scene file stands for (see LoadFileNow).
  std::string PathOfFile(const std::string& file) const;
  // Loads the last scene asked for again from its file (a reload after an
  // edit); false when it had problems, and the current scene stays.
  bool Reload();
  const SceneLoad& lastLoad() const { return last_; }
  // Frame phase 1.
  void CompletePendingLoads();

 private:
  struct Pending {
    int index;
    int framesLeft;
  };
  void Request(int index, int frames);
  bool Load(const std::string& path, const std::string& file, int buildIndex);

  World& world_;
  std::vector<std::string> buildList_;
  SceneInfo active_;
  std::vector<Pending> pending_;
  SceneLoad last_;
};

}  // namespace gemar
