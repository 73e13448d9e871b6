#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/anim/state_behaviour.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

constexpr int kMaxLoopsPerFrame = 1000;  // a huge frame on a tiny looping clip fires at most this many rounds

const char* TypeName(ParameterType t) {
  switch (t) {
    case ParameterType::Bool: return "a bool";
    case ParameterType::Trigger: return "a trigger";
    case ParameterType::Float: return "a float";
    case ParameterType::Int: return "an int";
  }
  return "?";
}

// An event's argument as a by-name call argument: bool, whole number, number or text.
Value EventArg(const YAML::Node& n) {
  if (!n || n.IsNull() || !n.IsScalar()) return {};
  const std::string& s = n.Scalar();
  if (s == "true" || s == "false") return s == "true";
  try {
    size_t used = 0;
    int i = std::stoi(s, &used);
    if (used == s.size()) return i;
  } catch (const std::exception&) {
  }
  try {
    size_t used = 0;
    float f = std::stof(s, &used);
    if (used == s.size()) return f;
  } catch (const std::exception&) {
  }
  return s;
}


// Reads a state behaviour's fields when an animator creates its instance: references
// resolve against the animator's scene, problems go to the log (once per animator).
class InstanceContext : public LoadContext {
 public:
  InstanceContext(World& world, std::function<void(const std::string&)> report)
      : world_(world), report_(std::move(report)) {}
  void Error(const YAML::Node& at, const std::string& message) override {
    report_(":" + std::to_string(at.Mark().line + 1) + ": " + message);
  }
  void Defer(std::function<void()> fn) override { deferred_.push_back(std::move(fn)); }
  GameObject* FindObject(const std::string& path) override { return world_.Find(path, true); }
  GameObject* FindTemplate(const std::string& name) override {
    for (auto& t : world_.templates())
      if (t->alive() && !t->transform().parent() && t->name == name) return t.get();
    return nullptr;
  }
  std::string Asset(const YAML::Node& at, const std::string& relative) override {
    std::string full = (std::filesystem::path(world_.options().assetsDir) / relative).string();
    std::error_code ec;  // a name too long for the file system is just not there
    if (std::filesystem::exists(full, ec)) return full;
    Error(at, "no asset \"" + relative + "\"");
    return "";
  }
  World& world() override { return world_; }
  void RunDeferred() {
    for (auto& fn : deferred_) fn();
    deferred_.clear();
  }

 private:
  World& world_;
  std::function<void(const std::string&)> report_;
  std::vector<std::function<void()>> deferred_;
};

}  // namespace

// What the animators of a world run, side by side in chunks that never move: a step holds
// its layer while events and state behaviours wake animators (which take more) or destroy
// them. Runs go back only when their animator is freed, at the end of a frame, and are
// handed out again to an animator that needs as many.
template <class T>
class Animator::Store {
 public:
  T* Take(int count) {
    if (count <= 0) return nullptr;
    T* runs = nullptr;
    if (std::vector<T*>& spare = spare_[count]; !spare.empty()) {
      runs = spare.back();
      spare.pop_back();
    } else {
      if (chunks_.empty() || used_ + count > capacity_) {
        capacity_ = std::max(kChunk, static_cast<size_t>(count));
        chunks_.push_back(std::make_unique<T[]>(capacity_));
        used_ = 0;
      }
      runs = chunks_.back().get() + used_;
      used_ += count;
    }
    std::fill(runs, runs + count, T{});
    return runs;
  }
  void Give(T* runs, int count) {
    if (runs) spare_[count].push_back(runs);
  }

 private:
  static constexpr size_t kChunk = 1024;
  std::vector<std::unique_ptr<T[]>> chunks_;
  size_t used_ = 0;
  size_t capacity_ = 0;
  std::map<int, std::vector<T*>> spare_;  // by count
};

// Each animator's layers, and its parameter values (read by every look at the transitions).
struct Animator::Stores {
  Store<LayerRun> layers;
  Store<float> values;
};

// The animators of one world, advanced in the world's animation phase in the order they woke.
struct Animator::System {
  static constexpr size_t kAhead = 8;
  World& world;
  std::vector<Animator*> animators;
  std::shared_ptr<Stores> stores = std::make_shared<Stores>();
  bool holes = false;

  explicit System(World& w) : world(w) {
    world.AddPhaseHook(Phase::Animators, [this] { Run(); });
  }

  void Run() {
    float dt = world.time().deltaTime;
    // An event or state behaviour may wake new animators (they join the list) or destroy
    // some (their entries become null).
    for (size_t i = 0; i < animators.size(); ++i) {
      // Animators lie apart in memory (their layers lie together in the store): fetch the
      // fields a step reads a few animators ahead.
      if (i + kAhead < animators.size())
        if (const Animator* next = animators[i + kAhead]) {
          __builtin_prefetch(&next->controller);
          __builtin_prefetch(&next->started_);
        }
      Animator* a = animators[i];
      if (a && a->started()) a->Advance(dt);
    }
    if (holes) {
      std::erase(animators, nullptr);
      holes = false;
    }
  }
};

void Animator::LogOnce(const std::string& line) const {
  if (std::find(logged_.begin(), logged_.end(), line) != logged_.end()) return;
  logged_.push_back(line);
  world().log().Write(line);
}

bool Animator::StartLayers() {
  if (!controller) return false;
  // A controller swapped from inside this animator's own step takes effect after the step,
  // which still holds references into the layers it is running.
  if (advancing_ && started_) return true;
  // First use (or a new controller): every layer enters its default state.
  started_ = controller;
  const AnimatorController& c = *controller;
  if (!stores_) stores_ = world().System<System>().stores;
  stores_->values.Give(values_, valueCount_);
  valueCount_ = static_cast<int>(c.parameters.size());
  values_ = stores_->values.Take(valueCount_);
  for (int i = 0; i < valueCount_; ++i) values_[i] = c.parameters[i].defaultValue;
  stores_->layers.Give(layers_, layerCount_);
  layerCount_ = static_cast<int>(c.layers.size());
  layers_ = stores_->layers.Take(layerCount_);
  behaviours_.clear();
  behaviours_.resize(c.layers.size());
  trace_ = &world().trace();
  trackTargets_ = {};
  if (!c.clips.empty()) {
    const AnimationClip& last = c.clips.back();
    trackTargets_.objects.assign(last.firstTrack + last.tracks.size(), nullptr);
    trackTargets_.handles.assign(trackTargets_.objects.size(), {});
    trackTargets_.points.assign(last.firstPoint + last.groups.size(), {});
    trackTargets_.checked.assign(c.clips.size(), 0);
  }
  InstanceContext ctx(world(), [this, &c](const std::string& what) {
    LogOnce("Animator on \"" + gameObject().Path() + "\": " + c.path + what);
  });
  for (size_t l = 0; l < c.layers.size(); ++l) {
    Behaviours& own = behaviours_[l];
    for (auto& st : c.layers[l].states) {
      own.emplace_back();
      for (auto& spec : st.behaviours)
        if (const StateBehaviourType* type = StateBehaviourRegistry::Get().Find(spec.type))
          own.back().push_back(type->Make(spec.fields, ctx));
    }
  }
  ctx.RunDeferred();
  for (size_t l = 0; l < c.layers.size(); ++l) {
    SetRunState(static_cast<int>(l), c.layers[l].defaultIndex);
    TraceState(static_cast<int>(l));
  }
  return true;
}

void Animator::Awake() {
  Ready();
  world().System<System>().animators.push_back(this);
}

Animator::~Animator() {
  if (!stores_) return;
  stores_->layers.Give(layers_, layerCount_);
  stores_->values.Give(values_, valueCount_);
}

void Animator::OnDestroy() {
  System& system = world().System<System>();
  for (auto& a : system.animators)
    if (a == this) {
      a = nullptr;
      system.holes = true;
    }
}

void Animator::SetRunState(int layer, int to) {
  LayerRun& run = layers_[layer];
  run.state = to;
  const AnimatorState& def = StateOf(layer);
  run.rate = def.rate;
  run.hasTracks = def.hasTracks;
  run.hasEvents = def.hasEvents;
  run.hasBehaviours = !def.behaviours.empty();
  run.quiet = false;
  settled_ = false;
}

void Animator::TraceState(int layer) {
  if (!trace_->keeps()) return;
  trace_->Add("anim", {{"object", gameObject().Path()},
                       {"layer", static_cast<int64_t>(layer)},
                       {"state", StateOf(layer).name}});
}

void Animator::Switch(int layer, int to, float normalizedTime) {
  LayerRun& run = layers_[layer];
  if (run.entered && Running() && run.hasBehaviours) {
    run.entered = false;
    int from = run.state;
    for (auto& b : behaviours_[layer][from]) {
      b->OnStateExit(*this, layer);
      if (destroyed()) return;
    }
  }
  run.entered = false;
  SetRunState(layer, to);
  run.time = std::max(0.0f, normalizedTime);
  run.fresh = true;
  ++run.generation;
  TraceState(layer);
}

// Returns whether a state behaviour was called.
bool Animator::Enter(int layer) {
  LayerRun& run = layers_[layer];
  if (run.entered) return false;
  run.entered = true;
  if (!run.hasBehaviours) return false;
  unsigned generation = run.generation;
  for (auto& b : behaviours_[layer][run.state]) {
    b->OnStateEnter(*this, layer);
    if (!Running() || run.generation != generation) break;
  }
  return true;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  if (!Ready()) return;
  const AnimatorController& c = *started_;
  int found = -1, index = -1;
  if (layer >= 0) {
    if (layer < static_cast<int>(c.layers.size()) && (index = c.layers[layer].FindState(stateName)) >= 0) found = layer;
  } else {
    for (size_t l = 0; l < c.layers.size() && found < 0; ++l)
      if ((index = c.layers[l].FindState(stateName)) >= 0) found = static_cast<int>(l);
  }
  if (found < 0) {
    if (layer >= 0)
      LogOnce("Animator on \"" + gameObject().Path() + "\": no state \"" + stateName + "\" on layer " +
              std::to_string(layer));
    else
      LogOnce("Animator on \"" + gameObject().Path() + "\": no state \"" + stateName + "\"");
    return;
  }
  Switch(found, index, normalizedTime);
}

// The layers before `fromLayer` have had this step already (see StepQuietly).
void Animator::Step(float deltaTime, int fromLayer) {
  if (!Ready() || advancing_) return;
  advancing_ = true;
  for (int l = fromLayer; l < layerCount_; ++l)
    if (AdvanceLayer(l, deltaTime) && !Running()) break;
  // The pose follows the states the layers ended the frame in; a state just switched to
  // applies from its start. Later layers win where tracks overlap.
  SampleLayers();
  advancing_ = false;
  settled_ = Running() && Settles();
}

// Whether the next steps may be quiet. A layer whose transitions have not been looked at
// since its state or a parameter changed is looked at now, as the next step would: with
// neither changed, that look finds what this one finds until the next exit time.
bool Animator::Settles() {
  for (int l = 0; l < layerCount_; ++l) {
    const LayerRun& run = layers_[l];
    if (!run.entered || run.hasBehaviours || run.hasEvents) return false;
    if (run.MayTransition(parameterSets_) && FindTransition(l) >= 0) return false;
  }
  return true;
}

// The step of a settled animator: each layer's time moves on as AdvanceLayer would move it,
// and the tracks are sampled. Stops at the first layer that reaches an exit time and returns
// it, for the full step to go on from there (what it would have done to the layers before
// is done: they only move on); returns layerCount_ when the whole step is done, and 0
// when the full step must run from the start (inside a step, or with a new controller).
int Animator::StepQuietly(float deltaTime) {
  if (advancing_ || started_ != controller) return 0;
  const float step = deltaTime * speed;
  bool tracks = false;
  for (int l = 0; l < layerCount_; ++l) {
    LayerRun& run = layers_[l];
    float to = run.time + step * run.rate;
    if (!(to < run.nextExitTime)) return l;
    run.time = to;
    tracks = tracks || run.hasTracks;
  }
  if (tracks) {
    advancing_ = true;
    SampleLayers();
    advancing_ = false;
  }
  return layerCount_;
}

void Animator::SampleLayers() {
  for (int l = 0; l < layerCount_ && Running(); ++l)
    if (layers_[l].hasTracks) Sample(l);
}

GameObject* const* Animator::ClipObjects(const AnimationClip& clip, int clipIndex) {
  TrackTargets& targets = trackTargets_;
  GameObject** objects = &targets.objects[clip.firstTrack];
  Handle<GameObject>* handles = &targets.handles[clip.firstTrack];
  uint64_t& checked = targets.checked[clipIndex];
  const uint64_t now = Object::Expirations() + 1;
  if (checked == now) return objects;
  if (checked != 0) {
    for (size_t t = 0; t < clip.tracks.size(); ++t)
      if (objects[t] && !handles[t].get()) objects[t] = nullptr;
    checked = now;
    return objects;
  }
  checked = now;
  for (size_t t = 0; t < clip.tracks.size(); ++t) {
    const AnimationTrack& track = clip.tracks[t];
    Transform* found = track.path.empty() ? &transform() : transform().Find(track.path);
    if (!found)
      LogOnce("Animator on \"" + gameObject().Path() + "\": " + started_->path + ":" + std::to_string(track.line) +
              ": clip \"" + clip.name + "\" animates \"" + track.path + "\", which is not below the object");
    objects[t] = found ? &found->gameObject() : nullptr;
    handles[t] = Handle<GameObject>(objects[t]);
  }
  return objects;
}

void Animator::Sample(int layer) {
  const LayerRun& run = layers_[layer];
  if (!run.hasTracks) return;
  const AnimationClip* clip = ClipOf(layer);
  GameObject* const* objects = ClipObjects(*clip, StateOf(layer).clipIndex);
  // The targets lie all over memory: ask for them all before the arithmetic, so that
  // their fetches overlap instead of each write waiting for its own.
  for (size_t t = 0; t < clip->tracks.size(); ++t)
    if (objects[t]) __builtin_prefetch(&objects[t]->transform(), 1);
  // A looping clip repeats every round; one that does not loop holds its end.
  float round = clip->loop ? run.time - std::floor(run.time) : std::min(run.time, 1.0f);
  SampleTracks(*clip, round * clip->length, &trackTargets_.points[clip->firstPoint], objects);
}

// Returns whether anything outside the animator was called (events, state behaviours,
// transitions): only then can the animator have been switched off or destroyed meanwhile.
bool Animator::AdvanceLayer(int layer, float deltaTime) {
  LayerRun& run = layers_[layer];
  bool called = !run.entered && Enter(layer);
  if (called && !Running()) return true;
  unsigned generation = run.generation;
  float from = run.time;
  float to = from + deltaTime * speed * run.rate;
  run.time = to;
  // (`fresh` matters to events only.)
  if (run.hasEvents && to > from) {
    if (FireEvents(layer, from, to, run.fresh)) {
      called = true;
      if (!Running() || run.generation != generation) return true;
    }
    run.fresh = false;
  }
  if (run.hasBehaviours) {
    called = true;
    for (auto& b : behaviours_[layer][run.state]) {
      b->OnStateUpdate(*this, layer);
      if (!Running() || run.generation != generation) return true;
    }
  }
  if (run.MayTransition(parameterSets_) && TakeTransition(layer)) {
    called = true;
    if (Running()) Enter(layer);
  }
  return called;
}

// Returns whether an event fired.
bool Animator::FireEvents(int layer, float from, float to, bool includeFrom) {
  LayerRun& run = layers_[layer];
  const AnimatorState& st = started_->layers[layer].states[run.state];
  const AnimationClip& clip = started_->clips[st.clipIndex];
  unsigned generation = run.generation;
  bool fired = false;
  // Whole rounds are counted in double and capped before any cast, so a tiny
  // clip or a huge speed bounds the work of a frame and overflows nothing.
  double first = 0, rounds = 0;
  if (clip.loop) {
    first = std::floor(static_cast<double>(from));
    rounds = std::min(std::floor(static_cast<double>(to)) - first, static_cast<double>(kMaxLoopsPerFrame));
  }
  for (int k = 0; k <= static_cast<int>(rounds); ++k) {
    for (const AnimationEvent& e : clip.events) {
      double at = first + k + static_cast<double>(e.time) / clip.length;
      bool crossed = (includeFrom ? at >= from : at > from) && at <= to;
      if (!crossed) continue;
      fired = true;
      gameObject().SendMessage(e.call, EventArg(e.arg));
      if (!Running() || run.generation != generation) return true;
    }
  }
  return fired;
}

// Transitions from any state are looked at first, then those from the current state, each
// in file order; the first that holds is taken, and a layer takes at most one per frame.
// A transition from any state never re-enters the state the layer is already in.
// Returns the index of the transition the layer takes now, or -1. When there is none, the layer
// is quiet until a parameter is set, its state changes or its time reaches the next exit time.
int Animator::FindTransition(int layer) {
  LayerRun& run = layers_[layer];
  // What a look depends on: the parameters, the state, and which exit times the
  // state's time has reached (a time that went back reaches fewer, never more).
  if (!run.MayTransition(parameterSets_)) return -1;
  const AnimatorLayer& def = started_->layers[layer];
  float nextExit = std::numeric_limits<float>::infinity();
  for (const TransitionCheck& t : def.candidates[run.state]) {
    if (run.time < t.exitTime) {
      nextExit = std::min(nextExit, t.exitTime);
      continue;
    }
    bool holds = true;
    const ConditionCheck* c = def.conditions.data() + t.firstCondition;
    for (int k = 0; k < t.conditionCount && holds; ++k) holds = c[k].Holds(values_[c[k].parameterIndex]);
    if (holds) return t.transition;
  }
  run.quiet = true;
  run.quietParameters = parameterSets_;
  run.nextExitTime = nextExit;
  return -1;
}

bool Animator::TakeTransition(int layer) {
  int index = FindTransition(layer);
  if (index < 0) return false;
  const AnimatorTransition& t = started_->layers[layer].transitions[index];
  for (auto& c : t.conditions)
    if (started_->parameters[c.parameterIndex].type == ParameterType::Trigger && values_[c.parameterIndex] != 0)
      SetValue(c.parameterIndex, 0);
  Switch(layer, t.toIndex, 0);
  return true;
}

int Animator::ParameterConst(const std::string& name, ParameterType type) const {
  if (!controller) return -1;
  const AnimatorController& c = started_ ? *started_ : *controller;
  int index = c.FindParameter(name);
  if (index < 0) {
    LogOnce("Animator on \"" + gameObject().Path() + "\": no parameter \"" + name + "\"");
    return -1;
  }
  ParameterType actual = c.parameters[index].type;
  if (actual != type) {
    LogOnce("Animator on \"" + gameObject().Path() + "\": parameter \"" + name + "\" is " + TypeName(actual) +
            ", not " + TypeName(type));
    return -1;
  }
  return index;
}

int Animator::Parameter(const std::string& name, ParameterType type) {
  if (!Ready()) return -1;
  return ParameterConst(name, type);
}

void Animator::SetValue(int index, float value) {
  values_[index] = value;
  ++parameterSets_;
  settled_ = false;
  if (!trace_->keeps()) return;
  const AnimatorParameter& p = started_->parameters[index];
  std::string text;
  switch (p.type) {
    case ParameterType::Bool:
    case ParameterType::Trigger: text = value != 0 ? "true" : "false"; break;
    case ParameterType::Int: text = std::to_string(static_cast<int>(value)); break;
    case ParameterType::Float: text = fmt::format("{}", value); break;
  }
  world().trace().Add("anim", {{"object", gameObject().Path()}, {"parameter", p.name}, {"value", text}});
}

void Animator::SetBool(const std::string& name, bool value) {
  if (int i = Parameter(name, ParameterType::Bool); i >= 0) SetValue(i, value ? 1 : 0);
}
void Animator::SetTrigger(const std::string& name) {
  if (int i = Parameter(name, ParameterType::Trigger); i >= 0) SetValue(i, 1);
}
void Animator::ResetTrigger(const std::string& name) {
  if (int i = Parameter(name, ParameterType::Trigger); i >= 0) SetValue(i, 0);
}
void Animator::SetFloat(const std::string& name, float value) {
  if (int i = Parameter(name, ParameterType::Float); i >= 0) SetValue(i, value);
}
void Animator::SetInteger(const std::string& name, int value) {
  if (int i = Parameter(name, ParameterType::Int); i >= 0) SetValue(i, static_cast<float>(value));
}

// Reads go through the started layers; an animator read before it woke starts first.
bool Animator::GetBool(const std::string& name) const {
  if (!const_cast<Animator*>(this)->Ready()) return false;
  int i = ParameterConst(name, ParameterType::Bool);
  return i >= 0 && values_[i] != 0;
}
float Animator::GetFloat(const std::string& name) const {
  if (!const_cast<Animator*>(this)->Ready()) return 0;
  int i = ParameterConst(name, ParameterType::Float);
  return i >= 0 ? values_[i] : 0;
}
int Animator::GetInteger(const std::string& name) const {
  if (!const_cast<Animator*>(this)->Ready()) return 0;
  int i = ParameterConst(name, ParameterType::Int);
  return i >= 0 ? static_cast<int>(values_[i]) : 0;
}

const std::vector<AnimationClip>& Animator::animationClips() const {
  static const std::vector<AnimationClip> none;
  return controller ? controller->clips : none;
}

int Animator::layerCount() const { return controller ? static_cast<int>(controller->layers.size()) : 0; }

std::vector<const AnimationClip*> Animator::GetCurrentAnimatorClipInfo(int layer) const {
  if (!const_cast<Animator*>(this)->Ready() || layer < 0 || layer >= layerCount_) return {};
  const AnimatorState& st = started_->layers[layer].states[layers_[layer].state];
  if (st.clipIndex < 0) return {};
  return {&started_->clips[st.clipIndex]};
}

std::string Animator::CurrentStateName(int layer) const {
  if (!const_cast<Animator*>(this)->Ready() || layer < 0 || layer >= layerCount_) return "";
  return StateOf(layer).name;
}

// Without starting the layers: a dump shows an animator as it is.
std::string Animator::StateOfLayerZero() const { return layerCount_ > 0 ? StateOf(0).name : ""; }

std::vector<std::string> Animator::StatesOfLayers() const {
  std::vector<std::string> names;
  for (int l = 0; l < layerCount_; ++l) names.push_back(StateOf(l).name);
  return names;
}

float Animator::CurrentNormalizedTime(int layer) const {
  if (!const_cast<Animator*>(this)->Ready() || layer < 0 || layer >= layerCount_) return 0;
  return layers_[layer].time;
}

void Animator::Bind(TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .State("state", &Animator::StateOfLayerZero)
      .State("states", &Animator::StatesOfLayers)
      .Op("Play", &Animator::PlayState)
      .Op("SetTrigger", &Animator::SetTrigger)
      .Op("ResetTrigger", &Animator::ResetTrigger)
      // Every track must name an object below the animator's (the property is checked
      // when the controller loads).
      .Check([](const Animator& a, CheckContext& ctx) {
        if (!a.controller) return;
        for (const AnimationClip& clip : a.controller->clips)
          for (const AnimationTrack& track : clip.tracks)
            if (!track.path.empty() && !a.transform().Find(track.path))
              ctx.Problem(a, fmt::format("{}:{}: clip \"{}\" animates \"{}\", which is not below the object",
                                         a.controller->path, track.line, clip.name, track.path));
      });
}

}  // namespace gemar
