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

// The animators of one world, advanced in the world's animation phase in the order they woke.
struct AnimatorSystem {
  static constexpr size_t kAhead = 4;
  World& world;
  std::vector<Animator*> animators;
  bool holes = false;

  explicit AnimatorSystem(World& w) : world(w) {
    world.AddPhaseHook(Phase::Animators, [this] { Run(); });
  }

  void Run() {
    float dt = world.time().deltaTime;
    // An event or state behaviour may wake new animators (they join the list) or destroy
    // some (their entries become null).
    for (size_t i = 0; i < animators.size(); ++i) {
      // Animators lie apart in memory: fetch one a few ahead while this one steps.
      if (i + kAhead < animators.size() && animators[i + kAhead]) animators[i + kAhead]->PrefetchStep();
      Animator* a = animators[i];
      if (a && a->started() && !a->destroyed() && a->isActiveAndEnabled()) a->Advance(dt);
    }
    if (holes) {
      std::erase(animators, nullptr);
      holes = false;
    }
  }
};

AnimatorSystem& SystemOf(World& world) { return world.System<AnimatorSystem>(); }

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

void Animator::LogOnce(const std::string& line) const {
  if (std::find(logged_.begin(), logged_.end(), line) != logged_.end()) return;
  logged_.push_back(line);
  world().log().Write(line);
}

bool Animator::Running() const { return !destroyed() && isActiveAndEnabled(); }

bool Animator::Ready() {
  if (!controller) return false;
  if (started_ == controller) return true;
  // A controller swapped from inside this animator's own step takes effect after the step,
  // which still holds references into the layers it is running.
  if (advancing_ && started_) return true;
  // First use (or a new controller): every layer enters its default state.
  started_ = controller;
  const AnimatorController& c = *controller;
  values_.clear();
  for (auto& p : c.parameters) values_.push_back(p.defaultValue);
  layers_.clear();
  layers_.resize(c.layers.size());
  behaviours_.clear();
  behaviours_.resize(c.layers.size());
  states.assign(c.layers.size(), "");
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
    states[l] = c.layers[l].states[layers_[l].state].name;
    Trace(static_cast<int>(l));
  }
  state = states.empty() ? "" : states.front();
  return true;
}

void Animator::Awake() {
  Ready();
  SystemOf(world()).animators.push_back(this);
}

void Animator::OnDestroy() {
  AnimatorSystem& system = SystemOf(world());
  for (auto& a : system.animators)
    if (a == this) {
      a = nullptr;
      system.holes = true;
    }
}

void Animator::SetRunState(int layer, int to) {
  LayerRun& run = layers_[layer];
  run.state = to;
  run.def = &started_->layers[layer].states[to];
  run.clip = run.def->clipIndex >= 0 ? &started_->clips[run.def->clipIndex] : nullptr;
  run.length = run.clip ? run.clip->length : 1;
  run.rate = run.def->speed / run.length;
  settled_ = false;
  run.hasBehaviours = !run.def->behaviours.empty();
  run.quiet = false;
}

void Animator::Trace(int layer) {
  if (!world().trace().keeps()) return;
  world().trace().Add("anim", {{"object", gameObject().Path()},
                               {"layer", static_cast<int64_t>(layer)},
                               {"state", states[layer]}});
}

void Animator::Switch(int layer, int to, float normalizedTime) {
  LayerRun& run = layers_[layer];
  const AnimatorLayer& def = started_->layers[layer];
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
  states[layer] = def.states[to].name;
  if (layer == 0) state = states[0];
  Trace(layer);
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

void Animator::Advance(float deltaTime) {
  if (!Running() || StepQuietly(deltaTime) || !Ready() || advancing_) return;
  advancing_ = true;
  for (size_t l = 0; l < layers_.size(); ++l)
    if (AdvanceLayer(static_cast<int>(l), deltaTime) && !Running()) break;
  // The pose follows the states the layers ended the frame in; a state just switched to
  // applies from its start. Later layers win where tracks overlap.
  for (size_t l = 0; l < layers_.size() && Running(); ++l) Sample(static_cast<int>(l));
  advancing_ = false;
  settled_ = Running() && Settles();
}

bool Animator::Settles() const {
  for (const LayerRun& run : layers_)
    if (!run.entered || run.hasBehaviours || (run.clip && !run.clip->events.empty()) ||
        run.MayTransition(parameterSets_))
      return false;
  return true;
}

// The whole step of a settled animator: each layer's time moves on as AdvanceLayer would
// move it, and the tracks are sampled. Declines (returns false, changing nothing) when a
// layer would reach an exit time, which needs the full step.
bool Animator::StepQuietly(float deltaTime) {
  if (!settled_ || advancing_ || started_ != controller) return false;
  const float step = deltaTime * speed;
  for (const LayerRun& run : layers_)
    if (!(run.time + step * run.rate < run.nextExitTime)) return false;
  bool tracks = false;
  for (LayerRun& run : layers_) {
    run.time = run.time + step * run.rate;
    tracks = tracks || (run.clip && !run.clip->tracks.empty());
  }
  if (tracks) {
    advancing_ = true;
    for (size_t l = 0; l < layers_.size() && Running(); ++l) Sample(static_cast<int>(l));
    advancing_ = false;
  }
  return true;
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
  const AnimationClip* clip = run.clip;
  if (!clip || clip->tracks.empty()) return;
  GameObject* const* objects = ClipObjects(*clip, run.def->clipIndex);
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
  const AnimationClip* clip = run.clip;
  float from = run.time;
  float to = from + deltaTime * speed * run.rate;
  run.time = to;
  if (clip && to > from) {
    if (!clip->events.empty() && FireEvents(layer, from, to, run.fresh)) {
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

bool Animator::Holds(const AnimatorCondition& c) const {
  float v = values_[c.parameterIndex];
  switch (c.mode) {
    case ConditionMode::If: return v != 0;
    case ConditionMode::IfNot: return v == 0;
    case ConditionMode::Greater: return v > c.value;
    case ConditionMode::Less: return v < c.value;
    case ConditionMode::Equals: return v == c.value;
    case ConditionMode::NotEqual: return v != c.value;
  }
  return false;
}

// Transitions from any state are looked at first, then those from the current state, each
// in file order; the first that holds is taken, and a layer takes at most one per frame.
// A transition from any state never re-enters the state the layer is already in.
bool Animator::TakeTransition(int layer) {
  LayerRun& run = layers_[layer];
  // What a look depends on: the parameters, the state, and which exit times the
  // state's time has reached (a time that went back reaches fewer, never more).
  if (!run.MayTransition(parameterSets_)) return false;
  const AnimatorLayer& def = started_->layers[layer];
  float nextExit = std::numeric_limits<float>::infinity();
  for (int index : def.candidates[run.state]) {
    const AnimatorTransition& t = def.transitions[index];
    if (t.hasExitTime && run.time < t.exitTime) {
      nextExit = std::min(nextExit, t.exitTime);
      continue;
    }
    bool holds = true;
    for (auto& c : t.conditions) holds = holds && Holds(c);
    if (!holds) continue;
    for (auto& c : t.conditions)
      if (started_->parameters[c.parameterIndex].type == ParameterType::Trigger && values_[c.parameterIndex] != 0)
        SetValue(c.parameterIndex, 0);
    Switch(layer, t.toIndex, 0);
    return true;
  }
  run.quiet = true;
  run.quietParameters = parameterSets_;
  run.quietGeneration = run.generation;
  run.nextExitTime = nextExit;
  return false;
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
  if (!world().trace().keeps()) return;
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
  if (!const_cast<Animator*>(this)->Ready() || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
  const AnimatorState& st = started_->layers[layer].states[layers_[layer].state];
  if (st.clipIndex < 0) return {};
  return {&started_->clips[st.clipIndex]};
}

std::string Animator::CurrentStateName(int layer) const {
  if (!const_cast<Animator*>(this)->Ready() || layer < 0 || layer >= static_cast<int>(layers_.size())) return "";
  return states[layer];
}

float Animator::CurrentNormalizedTime(int layer) const {
  if (!const_cast<Animator*>(this)->Ready() || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
  return layers_[layer].time;
}

void Animator::Bind(TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .State("state", &Animator::state)
      .State("states", &Animator::states)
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
