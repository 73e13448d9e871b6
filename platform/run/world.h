// The world: the running app. It owns the active scene's objects, the template
// store, the services behaviours reach through world() (time, input, UI, tracker,
// camera device, browser, resources, scenes, trace and log), and runs one frame
// in the fixed order below.
//   1 pending scene load   2 Start   3 fixed steps   4 input and UI   5 tracker
//   6 Update   7 delayed calls and routines   8 animators   9 LateUpdate
//   10 rendering, visibility, immediate-mode pass   11 destroyed objects go
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/reflect/type_info.h"
#include "platform/run/scheduler.h"
#include "platform/scene/game_object.h"

namespace gemar {

class Input;
class EventSystem;
class GuiPass;
class Tracker;
class CameraDevice;
class Device;
class SceneManager;

// Extension points for engine systems (physics, pointer on colliders, animators,
// visibility): each runs at its place in the frame. Input runs after the UI
// event system has seen this frame's input.
enum class Phase { FixedStep, Input, Animators, Render, kCount };

struct WorldOptions {
  std::string scenesDir = "scenes";  // scene files and build.yaml
  std::string assetsDir = "assets";
  bool headless = true;              // the browser is recorded, not opened
  int screenWidth = 1080;
  int screenHeight = 1920;
  // The persistent data folder (`--save-folder`, a scenario's `save_folder`);
  // "" = $XDG_DATA_HOME/gemar, else ~/.local/share/gemar.
  std::string dataFolder;
};

class World {
 public:
  World(const TypeRegistry& registry, WorldOptions options = {});
  ~World();
  World(const World&) = delete;

  const TypeRegistry& registry() const { return registry_; }
  const WorldOptions& options() const { return options_; }
  Time& time() { return time_; }
  Trace& trace() { return trace_; }
  const Trace& trace() const { return trace_; }
  Log& log() { return log_; }
  Scheduler& scheduler() { return scheduler_; }
  Input& input() { return *input_; }
  EventSystem& ui() { return *ui_; }
  // The immediate-mode pass: what OnGUI drew in the last frame.
  GuiPass& gui() { return *gui_; }
  const GuiPass& gui() const { return *gui_; }
  Tracker& tracker() { return *tracker_; }
  CameraDevice& cameraDevice() { return *cameraDevice_; }
  Device& device() { return *device_; }
  SceneManager& scenes() { return *scenes_; }

  // Runs one frame of `deltaTime` seconds (before time scale).
  void Frame(float deltaTime);
  void AddPhaseHook(Phase phase, std::function<void()> hook);
  // An engine system that keeps state per world (the animators, the physics): one
  // instance of T, made from this world on first use and kept for the world's life.
  template <class T>
  T& System() {
    auto& slot = systems_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>(*this);
    return *static_cast<T*>(slot.get());
  }

  // Objects of the active scene. A new object is live at once.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Copies an object tree (a template or a live object). The copy keeps the
  // original's local pose and has no parent, or goes under `parent` keeping
  // its local pose; it is live and awake at once.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
  // Destroyed at the end of the frame (or `delay` seconds later).
  void Destroy(Object* target, float delay = 0);
  // Destroyed now: callbacks run, handles read null at once.
  void DestroyImmediate(Object* target);

  // Root objects of the active scene, in order.
  std::vector<GameObject*> Roots() const;
  // An object by path from the scene root ("Canvas/Score"); active ones only
  // unless asked.
  GameObject* Find(std::string_view path, bool includeInactive = false) const;
  // The first active object with that name, wherever it sits in the scene.
  GameObject* FindByName(std::string_view name) const;
  // Every active object with that tag, in scene order.
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // Every component of type T in the active scene, in object order.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  const std::vector<std::unique_ptr<GameObject>>& templates() const { return templates_; }

  // The app pauses or resumes: every behaviour hears OnApplicationPause.
  void SetPaused(bool paused);

  // Used by objects and the scene manager.
  void ComponentAdded(Component& c);
  // Copies an object tree into `store` without bringing it to life (the scene
  // loader builds template instances this way). Returns the copy's root.
  GameObject* CloneInto(const GameObject& original, Transform* parent,
                        std::vector<std::unique_ptr<GameObject>>& store);
  void ActivationChanged(GameObject& root, bool nowActive);
  // A component was switched on: one waiting for its Start may start now.
  void StartMayBeDue() { startsDue_ = true; }
  // Replaces the active scene by the given objects and templates (already
  // built, not live): the old objects are destroyed, the new ones come alive.
  void ReplaceScene(std::vector<std::unique_ptr<GameObject>> objects,
                    std::vector<std::unique_ptr<GameObject>> templates);

 private:
  // The per-frame steps, each with the live components whose type has it.
  enum Step { kFixedUpdate, kUpdate, kLateUpdate, kOnGUI, kStepCount };
  void Track(Component& c);
  void RunStarts();
  void RunFixedSteps();
  void RunHooks(Phase phase);
  void WakeInOrder(const std::vector<GameObject*>& created);
  struct Pose {
    Vec3 position;
    Quat rotation;
  };
  GameObject* Spawn(const GameObject& original, Transform* parent, const Pose* pose);
  // The fields a copy takes from its original (all but `enabled`, which is
  // copied with the component), per type: found once, not at every copy.
  const std::vector<const FieldInfo*>& CopiedFields(const TypeInfo& type);
  template <class F>
  void ForEachLive(Step step, F&& f);
  void DestroyTree(GameObject& obj);
  void DestroyComponent(Component& c);
  void ProcessDestroyQueue();

  const TypeRegistry& registry_;
  WorldOptions options_;
  Time time_;
  Trace trace_;
  Log log_{trace_};
  Scheduler scheduler_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<EventSystem> ui_;
  std::unique_ptr<GuiPass> gui_;
  std::unique_ptr<Tracker> tracker_;
  std::unique_ptr<CameraDevice> cameraDevice_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<SceneManager> scenes_;
  // Declared before the objects so that it outlives them: their teardown may reach a system.
  std::unordered_map<std::type_index, std::shared_ptr<void>> systems_;

  std::vector<std::unique_ptr<GameObject>> objects_;    // live objects, creation order
  std::vector<std::unique_ptr<GameObject>> templates_;  // models of the active scene
  // Components of live objects, in the order they came. A destroyed one leaves
  // an empty slot at the end of the frame; the slots close when a quarter are
  // empty, so that removal costs the same however many stay.
  std::vector<Component*> live_;
  size_t emptyLiveSlots_ = 0;
  std::vector<Component*> steps_[kStepCount];           // live components that have each step; purged with live_
  std::vector<Component*> unstarted_;                   // live components whose Start has not run yet
  bool startsDue_ = false;  // one may have come or been switched on since the last pass over them
  std::vector<std::unique_ptr<Object>> graveyard_;      // destroyed, freed at the end of the frame
  struct PendingDestroy {
    Handle<Object> target;
    double at;
    uint64_t order;  // requests due together go in the order they were made
  };
  static bool DueLater(const PendingDestroy& a, const PendingDestroy& b) {
    return a.at != b.at ? a.at > b.at : a.order > b.order;
  }
  std::vector<PendingDestroy> destroyQueue_;  // a heap, soonest first: a frame looks only at what is due
  uint64_t destroyOrder_ = 0;
  // Destroyed components and objects leave the lists at the end of the frame.
  // (Leaving them for a later, larger sweep measured slower: the passes over
  // every object each frame then walk the dead ones too, and fresh copies no
  // longer reuse the memory just freed.)
  size_t destroyedSinceSweep_ = 0;
  std::vector<Component*> destroyedComponents_;  // since the last sweep: what leaves the lists
  std::vector<GameObject*> trimmedObjects_;      // objects that stay but lost a component since then
  std::vector<GameObject*> destroyedObjects_;    // scene objects destroyed since then, freed at the sweep
  uint64_t nextSceneOrder_ = 0;                  // objects_ is ordered by GameObject::sceneOrder_
  std::vector<std::function<void()>> hooks_[static_cast<int>(Phase::kCount)];
  std::unordered_map<const TypeInfo*, std::vector<const FieldInfo*>> copiedFields_;
  double fixedAccumulator_ = 0;
};

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (auto& o : objects_) {
    if (!o->live() || (!includeInactive && !o->activeInHierarchy())) continue;
    for (auto& c : o->components())
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) out.push_back(t);
  }
  return out;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  auto all = FindObjectsOfType<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

}  // namespace gemar
