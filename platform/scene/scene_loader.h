// Turns one scene file into objects and templates that are not yet live.
// Every problem is collected as "file:line: object "path": Type.field: what is
// wrong"; a file with any problem gives nothing, so the caller keeps its scene.
// The format is documented in docs/scene-format.md.
#pragma once

#include <yaml-cpp/yaml.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/reflect/load_context.h"
#include "platform/scene/game_object.h"

namespace gemar {

// The objects one scene file may build, templates and instances included: far
// above any real scene, low enough that a runaway file stops in well under a second.
inline constexpr size_t kMaxSceneObjects = 50'000;

struct LoadedScene {
  std::vector<std::unique_ptr<GameObject>> objects;    // pre-order: parents before children
  std::vector<std::unique_ptr<GameObject>> templates;  // the file's templates and the prefabs it uses
};

class SceneLoader : public LoadContext {
 public:
  // `file` is read from disk; `shownAs` names it in messages.
  SceneLoader(World& world, std::string file, std::string shownAs, std::string assetsDir);

  bool Load(LoadedScene& out);
  const std::vector<std::string>& errors() const { return errors_; }
  // Every file the load read or resolved (the scene file, prefabs, assets), in
  // the order first met: what a change on disk would change.
  const std::vector<std::string>& files() const { return files_; }

  void Error(const YAML::Node& at, const std::string& message) override;
  void Defer(std::function<void()> fn) override;
  GameObject* FindObject(const std::string& path) override;
  GameObject* FindTemplate(const std::string& name) override;
  std::string Asset(const YAML::Node& at, const std::string& relative) override;
  World& world() override { return world_; }

 private:
  // Where reading is: the file, the root that paths start from (null: the
  // scene), and the object / field being read, for messages.
  struct Scope {
    std::string file;
    GameObject* root = nullptr;
    std::string object;
    std::string field;
  };
  struct Deferred {
    std::function<void()> fn;
    Scope scope;
  };

  GameObject* BuildObject(const YAML::Node& n, Transform* parent, std::vector<std::unique_ptr<GameObject>>& store);
  // An error for each key of an object or component map given twice.
  void RepeatedKeys(const YAML::Node& map);
  GameObject* BuildInstance(const YAML::Node& n, Transform* parent, std::vector<std::unique_ptr<GameObject>>& store);
  // Components, `set` overrides (instances only) and children of an object entry.
  void ReadContents(GameObject& obj, const YAML::Node& n, bool mayOverride,
                    std::vector<std::unique_ptr<GameObject>>& store);
  void ReadComponent(GameObject& obj, const YAML::Node& n, bool mayOverride);
  void ReadField(Component& c, const std::string& field, const YAML::Node& value);
  void ReadOverrides(GameObject& root, const YAML::Node& set);
  bool ReadPlacement(GameObject& obj, const std::string& key, const YAML::Node& value);
  GameObject* BuildTemplate(const std::string& name, const YAML::Node& n, const std::string& file);
  void Used(const std::string& file);
  bool TooManyObjects(const YAML::Node& at);
  void RunDeferred(std::vector<Deferred>& list);

  World& world_;
  std::string file_;
  std::string assetsDir_;
  Scope scope_;
  std::vector<Deferred>* deferred_ = nullptr;
  std::vector<std::string> errors_;
  std::vector<std::string> files_;
  std::map<std::string, YAML::Node> templateNodes_;
  std::map<std::string, GameObject*> built_;
  std::set<std::string> building_;
  std::vector<std::unique_ptr<GameObject>> templates_;
  std::vector<std::unique_ptr<GameObject>>* objects_ = nullptr;
  bool tooMany_ = false;
};

}  // namespace gemar
