// The test world: a World on the app's registry (or a test's own), with short
// ways to build objects in code, advance frames and time, and inject input and
// tracker reports. Scenes load from the repository's scenes/ unless a test
// points the options elsewhere (fixture scenes under tests/fixtures/).
#pragma once

#include <string>
#include <vector>

#include "app/lib/registry.h"
#include "platform/ar/tracker.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/run/world.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/temp_folder.h"

namespace gemar::testing {

// The data folder of every test world: one temporary folder per test process,
// so that no test reads or writes a real home folder's save files.
inline const std::string& TestDataFolder() {
  static TempFolder folder;
  return folder.path.native();
}

inline WorldOptions RepoOptions(std::string scenes = "scenes") {
  WorldOptions o;
  o.dataFolder = TestDataFolder();
  o.scenesDir = std::string(GEMAR_SOURCE_DIR) + "/" + scenes;
  o.assetsDir = std::string(GEMAR_SOURCE_DIR) + "/assets";
  return o;
}

class TestWorld {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit TestWorld(const TypeRegistry& registry = AppRegistry(), WorldOptions options = RepoOptions())
      : world(registry, std::move(options)) {
    Random::InitState(1);
  }

  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    return world.CreateObject(name, parent ? &parent->transform() : nullptr);
  }
  template <class T>
  T* Add(GameObject* obj) { return obj->AddComponent<T>(); }

  void Step(int frames = 1, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) world.Frame(dt);
  }
  // Advances whole frames until `seconds` of game time have passed.
  void Wait(float seconds) {
    double until = world.time().time + seconds - 1e-6;
    while (world.time().time < until) world.Frame(kFrame);
  }
  // Press in one frame, release in the next, at a screen point.
  void Tap(Vec2 screen) {
    world.input().QueuePress(screen);
    Step();
    world.input().QueueRelease(screen);
    Step();
  }
  void Marker(TrackingStatus status, const std::string& target = "", bool hasPose = false, Vec3 position = {},
              Vec3 rotation = {}) {
    world.tracker().Queue({target, status, hasPose, position, rotation});
    Step();
  }
  // Loads a scene of the build list now; false when it had problems.
  bool Load(const std::string& pathOrName) {
    std::string error;
    if (world.scenes().buildList().empty() && !world.scenes().ReadBuildList(error)) return false;
    return world.scenes().LoadNow(world.scenes().IndexOf(pathOrName));
  }

  std::vector<std::string> Logs() const { return Texts("log", "text"); }
  std::vector<std::string> Texts(const std::string& kind, const std::string& field) const {
    std::vector<std::string> out;
    for (auto& e : world.trace().events())
      if (e.kind == kind) out.push_back(e.Get(field));
    return out;
  }
  int Count(const std::string& kind) const {
    int n = 0;
    for (auto& e : world.trace().events()) n += e.kind == kind;
    return n;
  }
  std::string ActiveScene() { return world.scenes().GetActiveScene().name; }

  World world;
};

}  // namespace gemar::testing
