#include "platform/run/world.h"

#include <algorithm>

#include "platform/ar/camera_device.h"
#include "platform/ar/tracker.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/event_system.h"
#include "platform/ui/gui.h"
#include "platform/ui/screen.h"

namespace gemar {

namespace {
constexpr double kMaxFrameForFixedSteps = 1.0 / 3.0;  // a long frame runs at most this much physics
constexpr int kMaxDestroyRounds = 100;
}  // namespace

World::World(const TypeRegistry& registry, WorldOptions options)
    : registry_(registry), options_(std::move(options)), scheduler_(time_) {
  input_ = std::make_unique<Input>(&log_);
  ui_ = std::make_unique<EventSystem>(*this);
  gui_ = std::make_unique<GuiPass>(*this);
  Screen::Set(options_.screenWidth, options_.screenHeight);
  tracker_ = std::make_unique<Tracker>(*this);
  cameraDevice_ = std::make_unique<CameraDevice>(trace_);
  device_ = std::make_unique<Device>(*this);
  scenes_ = std::make_unique<SceneManager>(*this);
}

World::~World() {
  // Tear down without callbacks into services that are going away.
  scheduler_.Clear();
  objects_.clear();
  templates_.clear();
}

void World::AddPhaseHook(Phase phase, std::function<void()> hook) {
  hooks_[static_cast<int>(phase)].push_back(std::move(hook));
}

void World::Track(Component& c) {
  c.liveSlot_ = static_cast<uint32_t>(live_.size());
  live_.push_back(&c);
  const TypeInfo& type = c.type();
  // Each step list stays sorted by execution order, scene order within one.
  auto add = [&](std::vector<Component*>& list) {
    int order = type.executionOrder;
    if (list.empty() || list.back()->type().executionOrder <= order) return list.push_back(&c);
    auto at = std::upper_bound(list.begin(), list.end(), order,
                               [](int o, const Component* x) { return o < x->type().executionOrder; });
    list.insert(at, &c);
  };
  if (type.fixedUpdate) add(steps_[kFixedUpdate]);
  if (type.update) add(steps_[kUpdate]);
  if (type.lateUpdate) add(steps_[kLateUpdate]);
  if (type.onGUI) add(steps_[kOnGUI]);
  unstarted_.push_back(&c);
  startsDue_ = true;
}

// A destroyed component stays in the lists (never called) until the end of
// the frame, when the lists are purged before it is freed.
template <class F>
void World::ForEachLive(Step step, F&& f) {
  auto& list = steps_[step];
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (c->started_ && c->enabled_ && !c->destroyed_ && c->objectActive_) f(*c);
  }
}

// Runs a phase's hooks by index: a hook may make an engine system that adds a
// hook of its own to the same phase.
void World::RunHooks(Phase phase) {
  auto& hooks = hooks_[static_cast<int>(phase)];
  for (size_t i = 0; i < hooks.size(); ++i) hooks[i]();
}

void World::Frame(float deltaTime) {
  time_.unscaledDeltaTime = deltaTime;
  time_.deltaTime = deltaTime * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.realtimeSinceStartup += deltaTime;
  ++time_.frameCount;
  trace_.SetClock(time_.frameCount, time_.time);
  Screen::Set(options_.screenWidth, options_.screenHeight);

  scenes_->CompletePendingLoads();                             // 1
  RunStarts();                                                 // 2
  RunFixedSteps();                                             // 3
  input_->BeginFrame();                                        // 4
  ui_->Process();
  RunHooks(Phase::Input);
  tracker_->Deliver();                                         // 5
  ForEachLive(kUpdate, [](Component& c) { c.Update(); });      // 6
  scheduler_.RunFrame();                                       // 7
  RunHooks(Phase::Animators);                                  // 8
  ForEachLive(kLateUpdate, [](Component& c) { c.LateUpdate(); });  // 9
  RunHooks(Phase::Render);                                     // 10
  gui_->Run([this] { ForEachLive(kOnGUI, [](Component& c) { c.OnGUI(); }); });
  ProcessDestroyQueue();                                       // 11
}

void World::RunStarts() {
  // The ones left after a pass are switched off: they wait until something is switched on.
  if (unstarted_.empty() || !startsDue_) return;
  startsDue_ = false;
  // A Start may add components: they are in the list and start in this pass too.
  for (size_t i = 0; i < unstarted_.size(); ++i) {
    Component* c = unstarted_[i];
    if (!c->started_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    }
  }
  std::erase_if(unstarted_, [](Component* c) { return c->started_ || c->destroyed_; });
}

void World::RunFixedSteps() {
  fixedAccumulator_ += std::min<double>(time_.deltaTime, kMaxFrameForFixedSteps);
  const double step = time_.fixedDeltaTime;
  if (step <= 0) return;
  while (fixedAccumulator_ + 1e-9 >= step) {
    fixedAccumulator_ -= step;
    time_.fixedTime += step;
    float frameDelta = time_.deltaTime;
    double frameTime = time_.time;
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    time_.time = time_.fixedTime;
    RunStarts();  // a behaviour enabled in the step before starts before its first fixed step
    ForEachLive(kFixedUpdate, [](Component& c) { c.FixedUpdate(); });
    RunHooks(Phase::FixedStep);
    scheduler_.RunFixedStep();
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
    time_.time = frameTime;
  }
}

void World::ComponentAdded(Component& c) {
  Track(c);
  GameObject& obj = c.gameObject();
  if (!obj.activeInHierarchy()) return;
  Handle<Component> self(&c);
  c.awoken_ = true;
  c.Awake();
  if (self && c.enabled_ && obj.activeInHierarchy()) c.OnEnable();
}

void World::WakeInOrder(const std::vector<GameObject*>& created) {
  // An Awake may switch on (and so wake) an object further down the list, or
  // add components to it; what is already awake is not woken a second time.
  std::vector<Handle<GameObject>> alive(created.begin(), created.end());
  for (auto& h : alive) {
    GameObject* o = h.get();
    for (size_t i = 0; o && h && i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.destroyed_ || c.awoken_ || !o->activeInHierarchy()) continue;
      Handle<Component> self(&c);
      c.awoken_ = true;
      c.Awake();
      if (self && c.enabled_ && o->activeInHierarchy()) c.OnEnable();
    }
  }
}

void World::ActivationChanged(GameObject& obj, bool nowActive) {
  if (nowActive) startsDue_ = true;
  Handle<GameObject> alive(&obj);
  for (size_t i = 0; i < obj.components_.size() && alive; ++i) {
    Component& c = *obj.components_[i];
    if (c.destroyed_) continue;
    if (nowActive) {
      if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
      }
      if (alive && c.enabled_ && obj.activeInHierarchy()) c.OnEnable();
    } else {
      if (c.enabled_ && c.awoken_) c.OnDisable();
      if (auto* b = dynamic_cast<Behaviour*>(&c)) scheduler_.StopAll(*b);
    }
  }
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  raw->live_ = true;
  raw->sceneOrder_ = nextSceneOrder_++;
  objects_.push_back(std::move(obj));
  if (parent) raw->transform().SetParent(parent, false);
  return raw;
}

GameObject* World::CloneInto(const GameObject& original, Transform* parent,
                             std::vector<std::unique_ptr<GameObject>>& store) {
  Remap remap;
  std::vector<std::pair<const Component*, Component*>> pairs;
  size_t first = store.size();
  auto copyTree = [&](auto& self, const GameObject& src, Transform* under) -> GameObject* {
    store.push_back(std::make_unique<GameObject>(*this, src.name));
    GameObject* dst = store.back().get();
    remap[&src] = dst;
    dst->tag = src.tag;
    dst->layer = src.layer;
    dst->activeSelf_ = src.activeSelf_;
    dst->transform_.localPosition = src.transform_.localPosition;
    dst->transform_.localRotation = src.transform_.localRotation;
    dst->transform_.localScale = src.transform_.localScale;
    if (under) {
      dst->transform_.parent_ = under;
      ++Transform::parentChanges_;
      under->children_.push_back(&dst->transform_);
    }
    for (auto& c : src.components_) {
      if (c->destroyed_ || !c->type().create) continue;
      auto copy = c->type().create();
      copy->gameObject_ = dst;
      copy->type_ = &c->type();
      copy->enabled_ = c->enabled_;
      remap[c.get()] = copy.get();
      pairs.emplace_back(c.get(), copy.get());
      dst->components_.push_back(std::move(copy));
    }
    for (auto* child : src.transform_.children())
      if (!child->gameObject().destroyed_) self(self, child->gameObject(), &dst->transform_);
    return dst;
  };
  GameObject* root = copyTree(copyTree, original, parent);
  // Fields are copied once the whole tree exists, so references inside the
  // original tree land on the matching copies.
  for (auto& [src, dst] : pairs)
    for (const FieldInfo* f : CopiedFields(src->type())) f->copy(*dst, *src, remap);
  for (size_t i = first; i < store.size(); ++i) {
    GameObject& o = *store[i];
    const Transform* p = o.transform_.parent();
    o.SetActiveInHierarchy(o.activeSelf_ && (!p || p->gameObject().activeInHierarchy_));
  }
  return root;
}

const std::vector<const FieldInfo*>& World::CopiedFields(const TypeInfo& type) {
  auto [it, added] = copiedFields_.try_emplace(&type);
  if (added)
    for (const FieldInfo* f : type.AllFields())
      if (f->name != "enabled") it->second.push_back(f);
  return it->second;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
  return Spawn(original, parent, nullptr);
}

GameObject* World::Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
  Pose pose{position, rotation};
  return Spawn(original, parent, &pose);
}

GameObject* World::Spawn(const GameObject& original, Transform* parent, const Pose* pose) {
  if (!original.alive()) return nullptr;
  size_t first = objects_.size();
  GameObject* root = CloneInto(original, parent, objects_);
  root->name = original.name + "(Clone)";
  // Placed before it wakes: Awake and OnEnable see the pose asked for.
  if (pose) {
    root->transform().SetPosition(pose->position);
    root->transform().SetRotation(pose->rotation);
  }
  std::vector<GameObject*> created;
  for (size_t i = first; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    created.push_back(&o);
    o.live_ = true;
    o.sceneOrder_ = nextSceneOrder_++;
    for (auto& c : o.components_) Track(*c);
  }
  WakeInOrder(created);
  return root;
}

void World::Destroy(Object* target, float delay) {
  if (!target || !target->alive()) return;
  destroyQueue_.push_back({target, time_.time + std::max(0.0f, delay), destroyOrder_++});
  std::push_heap(destroyQueue_.begin(), destroyQueue_.end(), DueLater);
}

void World::DestroyImmediate(Object* target) {
  if (!target || !target->alive()) return;
  if (auto* obj = dynamic_cast<GameObject*>(target)) DestroyTree(*obj);
  else if (auto* c = dynamic_cast<Component*>(target)) DestroyComponent(*c);
}

void World::DestroyComponent(Component& c) {
  if (c.destroyed_) return;
  if (c.gameObject().live_ && c.awoken_) {
    if (c.enabled_ && c.gameObject().activeInHierarchy()) c.OnDisable();
    c.OnDestroy();
  }
  c.destroyed_ = true;
  c.Expire();
  ++destroyedSinceSweep_;
  // Only what the lists hold needs finding there (not the components of
  // objects built outside the scene, which their builder frees).
  if (c.liveSlot_ != Component::kNoSlot) destroyedComponents_.push_back(&c);
  if (c.liveSlot_ != Component::kNoSlot || c.gameObject().isTemplate_) trimmedObjects_.push_back(&c.gameObject());
}

void World::DestroyTree(GameObject& root) {
  if (root.destroyed_) return;
  std::vector<GameObject*> tree;
  auto collect = [&](auto& self, GameObject& o) -> void {
    tree.push_back(&o);
    for (auto* child : o.transform_.children()) self(self, child->gameObject());
  };
  collect(collect, root);
  for (auto* o : tree) o->destroyed_ = true;  // no new components or activations from callbacks
  if (root.live_) {
    for (auto* o : tree)
      if (o->activeInHierarchy())
        for (auto& c : o->components_)
          if (!c->destroyed_ && c->enabled_ && c->awoken_) c->OnDisable();
    for (auto* o : tree)
      for (auto& c : o->components_)
        if (!c->destroyed_ && c->awoken_) c->OnDestroy();
  }
  for (auto* o : tree) {
    for (auto& c : o->components_) {
      if (!c->destroyed_ && c->liveSlot_ != Component::kNoSlot) destroyedComponents_.push_back(c.get());
      c->destroyed_ = true;
      c->Expire();
    }
    if (o->live_) destroyedObjects_.push_back(o);
    o->live_ = false;
    o->Expire();
  }
  root.transform_.Detach();
  destroyedSinceSweep_ += tree.size();
}

void World::ProcessDestroyQueue() {
  // A destruction's callbacks may ask for more; they are served in further rounds.
  std::vector<PendingDestroy> due;
  for (int round = 0; round < kMaxDestroyRounds && !destroyQueue_.empty(); ++round) {
    due.clear();
    while (!destroyQueue_.empty() && destroyQueue_.front().at <= time_.time + 1e-9) {
      std::pop_heap(destroyQueue_.begin(), destroyQueue_.end(), DueLater);
      due.push_back(std::move(destroyQueue_.back()));
      destroyQueue_.pop_back();
    }
    if (due.empty()) break;
    std::sort(due.begin(), due.end(), [](const PendingDestroy& a, const PendingDestroy& b) { return a.order < b.order; });
    for (auto& p : due) DestroyImmediate(p.target.get());
  }
  if (destroyedSinceSweep_ == 0) return;
  destroyedSinceSweep_ = 0;
  // Free what went; every handle to it already reads null. The lists are
  // walked only where what went was: the live list by slot, a step's list only
  // when a component with that step went.
  auto gone = [](Component* c) { return c->destroyed_; };
  bool stepsGone[kStepCount] = {};
  bool unstartedGone = false;
  for (Component* c : destroyedComponents_) {
    if (c->liveSlot_ != Component::kNoSlot) {
      live_[c->liveSlot_] = nullptr;
      c->liveSlot_ = Component::kNoSlot;
      ++emptyLiveSlots_;
    }
    const TypeInfo& type = c->type();
    stepsGone[kFixedUpdate] |= type.fixedUpdate;
    stepsGone[kUpdate] |= type.update;
    stepsGone[kLateUpdate] |= type.lateUpdate;
    stepsGone[kOnGUI] |= type.onGUI;
    unstartedGone |= !c->started_;
  }
  destroyedComponents_.clear();
  if (emptyLiveSlots_ * 4 >= live_.size()) {
    std::erase(live_, nullptr);
    for (size_t i = 0; i < live_.size(); ++i) live_[i]->liveSlot_ = static_cast<uint32_t>(i);
    emptyLiveSlots_ = 0;
  }
  for (int step = 0; step < kStepCount; ++step)
    if (stepsGone[step]) std::erase_if(steps_[step], gone);
  if (unstartedGone) std::erase_if(unstarted_, gone);
  for (GameObject* o : trimmedObjects_)
    if (!o->destroyed_) std::erase_if(o->components_, [](auto& c) { return c->destroyed_; });
  trimmedObjects_.clear();
  // A destroyed object goes whole, its components with it. The scene's
  // objects keep their order, so each destroyed one is found by its place in
  // it, and the rest move up without being looked at.
  if (!destroyedObjects_.empty()) {
    std::vector<size_t> gaps;
    gaps.reserve(destroyedObjects_.size());
    for (GameObject* o : destroyedObjects_) {
      auto at = std::lower_bound(objects_.begin(), objects_.end(), o->sceneOrder_,
                                 [](const std::unique_ptr<GameObject>& x, uint64_t order) { return x->sceneOrder_ < order; });
      if (at != objects_.end() && at->get() == o) gaps.push_back(static_cast<size_t>(at - objects_.begin()));
    }
    destroyedObjects_.clear();
    std::sort(gaps.begin(), gaps.end());
    gaps.push_back(objects_.size());  // an end mark: every gap is followed by one
    size_t kept = gaps.front();
    for (size_t g = 0; g + 1 < gaps.size(); ++g)
      for (size_t i = gaps[g] + 1; i < gaps[g + 1]; ++i) objects_[kept++] = std::move(objects_[i]);
    objects_.resize(kept);
  }
  std::erase_if(templates_, [](auto& o) { return o->destroyed_; });
}

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->transform_.parent()) out.push_back(o.get());
  return out;
}

GameObject* World::FindByName(std::string_view name) const {
  for (auto& o : objects_)
    if (o->live() && o->activeInHierarchy() && o->name == name) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o->live() && o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
  return out;
}

GameObject* World::Find(std::string_view path, bool includeInactive) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (GameObject* root : Roots()) {
    if (root->name != first) continue;
    Transform* t = slash == std::string_view::npos ? &root->transform() : root->transform().Find(path.substr(slash + 1));
    if (!t) continue;
    GameObject& found = t->gameObject();
    if (includeInactive || found.activeInHierarchy()) return &found;
  }
  return nullptr;
}

void World::SetPaused(bool paused) {
  for (size_t i = 0; i < live_.size(); ++i)
    if (Component* c = live_[i]; c && c->started_ && !c->destroyed_ && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

void World::ReplaceScene(std::vector<std::unique_ptr<GameObject>> objects,
                         std::vector<std::unique_ptr<GameObject>> templates) {
  // OnDestroy of the old scene may create objects; they go with it too.
  for (int round = 0; round < kMaxDestroyRounds && !Roots().empty(); ++round)
    for (GameObject* root : Roots()) DestroyTree(*root);
  for (auto& t : templates_) DestroyTree(*t);
  destroyQueue_.clear();
  live_.clear();
  emptyLiveSlots_ = 0;
  destroyedComponents_.clear();
  destroyedObjects_.clear();
  trimmedObjects_.clear();
  for (auto& list : steps_) list.clear();
  unstarted_.clear();
  destroyedSinceSweep_ = 0;
  objects_ = std::move(objects);
  templates_ = std::move(templates);
  for (auto& t : templates_) t->isTemplate_ = true;
  for (auto& o : objects_) {
    o->live_ = true;
    o->sceneOrder_ = nextSceneOrder_++;
    for (auto& c : o->components_) Track(*c);
  }
  // Every Awake and OnEnable of the scene runs before any Start.
  std::vector<GameObject*> ordered;
  for (auto& o : objects_) ordered.push_back(o.get());
  WakeInOrder(ordered);
}

}  // namespace gemar
