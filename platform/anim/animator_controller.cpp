/*
 * Turns controller YAML into an immutable AnimatorController, or into one error text with file and
 * line. Load and Parse pass the text to ParseIn, which parses it and lets a Reader walk the tree;
 * the first fault is thrown as a ControllerError and caught in ParseIn. Parameters are read before
 * clips and clips before layers, because names are turned into indexes as they are met. Each layer
 * also gets flat tables of its transitions and conditions, ready for evaluation per state. Load
 * keeps successful results by full path, so scene references to the same file share one
 * controller.
 */
#include "platform/anim/animator_controller.h"

#include <fmt/format.h>
#include <yaml-cpp/depthguard.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/anim/state_behaviour.h"
#include "platform/scene/yaml_text.h"

namespace gemar {

namespace {

// yaml-cpp counts lines from 0 and marks a node without a position with -1. A node on the file's
// first line therefore gives 1, and one with no position, such as the root of an empty text, gives
// 0.
int LineOf(const YAML::Node& n) { return n.Mark().line >= 0 ? n.Mark().line + 1 : 0; }

// The first problem found ends the read: it is thrown with the controller file and line.
struct ControllerError {
  std::string message;
};

// Holds the context of one read: the relative path for messages, the asset folder and the world
// for checking behaviour fields. An empty folder skips the check that assets exist, and the world
// may be null. The methods take nodes by const reference, so looking up an absent key yields an
// undefined node and adds nothing to the tree.
class Reader {
 public:
  Reader(std::string relative, std::string assetsDir, World* world)
      : relative_(std::move(relative)), assetsDir_(std::move(assetsDir)), world_(world) {}

  // Builds "controllers/bee.yaml:12: message" and throws, which drops the half-built controller.
  // Being noreturn, it lets Number and Flag end in a catch block without returning a value, and
  // lets callers use what they tested right after the test.
  [[noreturn]] void Fail(const YAML::Node& at, const std::string& message) const {
    throw ControllerError{relative_ + ":" + std::to_string(LineOf(at)) + ": " + message};
  }

  // Every key of `map` must be one of `known` (a misspelt field is an error, not a default).
  void Keys(const YAML::Node& map, std::initializer_list<const char*> known, const char* what) const {
    // Must come before any lookup by key: yaml-cpp throws its own, less helpful error when a
    // scalar is indexed like a map.
    if (!map.IsMap()) Fail(map, std::string("expected a map for ") + what);
    for (auto it = map.begin(); it != map.end(); ++it) {
      std::string key = it->first.Scalar();
      bool ok = false;
      for (const char* k : known) ok = ok || key == k;
      if (!ok) {
        std::string list;
        for (const char* k : known) list += std::string(list.empty() ? "" : ", ") + k;
        Fail(it->first, "unknown field \"" + key + "\" in " + what + " (one of: " + list + ")");
      }
    }
  }
  // An absent key and a key with nothing after it ("clips:") both give an empty sequence, so
  // callers can loop without a test. `required` refuses only those two cases; a written "[]"
  // passes, which is why callers that need an entry also check the size.
  YAML::Node List(const YAML::Node& map, const char* key, bool required) const {
    YAML::Node n = map[key];
    if (!n || n.IsNull()) {
      if (required) Fail(map, std::string("missing \"") + key + "\"");
      return YAML::Node(YAML::NodeType::Sequence);
    }
    if (!n.IsSequence()) Fail(n, std::string("\"") + key + "\" must be a list");
    return n;
  }
  // Returns "" only when an optional key is absent or null, since a written empty string is
  // refused. Callers rely on this to tell "not given" from a name.
  std::string Text(const YAML::Node& map, const char* key, bool required, const char* what) const {
    YAML::Node n = map[key];
    if (!n || n.IsNull()) {
      if (required) Fail(map, std::string(what) + " has no \"" + key + "\"");
      return "";
    }
    if (!n.IsScalar() || n.Scalar().empty()) Fail(n, std::string("\"") + key + "\" must be a name");
    return n.Scalar();
  }
  float Number(const YAML::Node& n, const char* key) const {
    if (!n.IsScalar()) Fail(n, std::string("\"") + key + "\" must be a number");
    try {
      return n.as<float>();
    } catch (const YAML::Exception&) {
      Fail(n, std::string("\"") + key + "\" must be a number, found \"" + n.Scalar() + "\"");
    }
  }
  bool Flag(const YAML::Node& n, const char* key) const {
    // yaml-cpp's bool conversion also accepts forms such as yes/no and on/off; anything else
    // throws and is reported here at the node's own line.
    try {
      return n.as<bool>();
    } catch (const YAML::Exception&) {
      Fail(n, std::string("\"") + key + "\" must be true or false");
    }
  }

  // Fills the controller in dependency order. Conditions look up c->parameters and states look up
  // c->clips, so both lists must be complete before the first layer is read.
  std::shared_ptr<AnimatorController> Read(const YAML::Node& root) {
    auto c = std::make_shared<AnimatorController>();
    c->path = relative_;
    c->name = std::filesystem::path(relative_).stem().string();
    if (!root.IsMap()) Fail(root, "a controller file is a map with parameters, clips and layers");
    Keys(root, {"parameters", "clips", "layers"}, "a controller");
    for (const YAML::Node& p : List(root, "parameters", false)) c->parameters.push_back(Parameter(p, *c));
    for (const YAML::Node& n : List(root, "clips", false)) c->clips.push_back(Clip(n, *c));
    // Gives each clip its offset into arrays that hold all clips' tracks, and all clips' curve
    // points, side by side. Points are counted per group, not per track. If the first clip starts
    // at 0 with 3 tracks and the second has 2, the second starts at track 3 and a third at 5.
    // Reordering or changing clips after this would break the offsets.
    for (size_t i = 1; i < c->clips.size(); ++i) {
      const AnimationClip& before = c->clips[i - 1];
      c->clips[i].firstTrack = before.firstTrack + static_cast<int>(before.tracks.size());
      c->clips[i].firstPoint = before.firstPoint + static_cast<int>(before.groups.size());
    }
    YAML::Node layers = List(root, "layers", true);
    if (layers.size() == 0) Fail(layers, "a controller needs at least one layer");
    for (const YAML::Node& n : layers) c->layers.push_back(Layer(n, *c));
    return c;
  }

 private:
  // `c` holds only the parameters read so far, which is enough to catch a name declared twice: the
  // second one finds the first.
  AnimatorParameter Parameter(const YAML::Node& n, const AnimatorController& c) const {
    Keys(n, {"name", "type", "default"}, "a parameter");
    AnimatorParameter p;
    p.name = Text(n, "name", true, "a parameter");
    if (c.FindParameter(p.name) >= 0) Fail(n["name"], "parameter \"" + p.name + "\" is declared twice");
    std::string type = Text(n, "type", true, "a parameter");
    if (type == "bool") p.type = ParameterType::Bool;
    else if (type == "trigger") p.type = ParameterType::Trigger;
    else if (type == "float") p.type = ParameterType::Float;
    else if (type == "int") p.type = ParameterType::Int;
    else Fail(n["type"], "unknown parameter type \"" + type + "\" (one of: bool, trigger, float, int)");
    // Every default is stored as a float, whatever the type: true becomes 1 and false 0. An int
    // goes through as<int> first, so 2.5 is refused for an int parameter instead of being cut to
    // 2.
    if (YAML::Node d = n["default"]; d && !d.IsNull()) {
      if (p.type == ParameterType::Bool || p.type == ParameterType::Trigger) p.defaultValue = Flag(d, "default") ? 1 : 0;
      else if (p.type == ParameterType::Int) {
        try {
          p.defaultValue = static_cast<float>(d.as<int>());
        } catch (const YAML::Exception&) {
          Fail(d, "\"default\" of an int parameter must be a whole number");
        }
      } else p.defaultValue = Number(d, "default");
    }
    return p;
  }

  AnimationClip Clip(const YAML::Node& n, const AnimatorController& c) const {
    Keys(n, {"name", "length", "loop", "events", "tracks"}, "a clip");
    AnimationClip clip;
    clip.name = Text(n, "name", true, "a clip");
    if (c.FindClip(clip.name)) Fail(n["name"], "clip \"" + clip.name + "\" is declared twice");
    if (n["length"]) clip.length = Number(n["length"], "length");
    // The negated comparisons here and below also refuse ".nan", which yaml-cpp reads as a number
    // and for which every ordered comparison is false. The length is later a divisor in State, so
    // 0 must not get through.
    if (!(clip.length > 0)) Fail(n["length"], "a clip's length must be greater than 0");
    if (!(clip.length >= kMinClipLength && clip.length <= kMaxClipLength))
      Fail(n["length"], fmt::format("a clip's length must lie within {} to {} seconds", kMinClipLength, kMaxClipLength));
    if (n["loop"]) clip.loop = Flag(n["loop"], "loop");
    for (const YAML::Node& e : List(n, "events", false)) {
      Keys(e, {"time", "call", "arg"}, "a clip event");
      AnimationEvent ev;
      if (!e["time"]) Fail(e, "a clip event has no \"time\"");
      ev.time = Number(e["time"], "time");
      // Both ends are allowed: in a clip of 2 seconds an event may sit at 0 and at exactly 2.
      if (ev.time < 0 || ev.time > clip.length) Fail(e["time"], "an event's time must lie within the clip (0 to its length)");
      ev.call = Text(e, "call", true, "a clip event");
      if (e["arg"]) {
        ev.arg = e["arg"];
        if (!ev.arg.IsNull() && !ev.arg.IsScalar()) Fail(e["arg"], "an event's argument is one bool, number or text");
      }
      ev.line = LineOf(e);
      clip.events.push_back(ev);
    }
    // Events fire in time order within a round, whatever order the file lists them in.
    // (Sorted by copying: assigning over a YAML::Node would write through to the file's nodes.)
    std::vector<size_t> order(clip.events.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indexes rather than events. Being stable, it keeps events with equal times in file
    // order: times 0.5, 0.2, 0.5 give the order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return clip.events[a].time < clip.events[b].time; });
    // push_back copy-constructs each event, which only makes its argument refer to the same node.
    // The swap then exchanges the vectors' storage, so no node is assigned over another.
    std::vector<AnimationEvent> sorted;
    for (size_t i : order) sorted.push_back(clip.events[i]);
    clip.events.swap(sorted);
    for (const YAML::Node& t : List(n, "tracks", false)) clip.tracks.push_back(Track(t, clip));
    // Needs the complete track list. The number of groups made here later sets the following
    // clips' firstPoint.
    clip.groups = GroupTracks(clip.tracks);
    return clip;
  }

  // A track: the object (a path below the animator's object), the property, the keys.
  AnimationTrack Track(const YAML::Node& n, const AnimationClip& clip) const {
    Keys(n, {"path", "property", "interpolation", "keys"}, "a track");
    AnimationTrack track;
    track.line = LineOf(n);
    // A missing or null path is accepted, while a list or map is refused.
    if (YAML::Node p = n["path"]; p && !p.IsNull()) {
      if (!p.IsScalar()) Fail(p, "a track's \"path\" is a path below the animator's object");
      track.path = p.Scalar();
    }
    std::string property = Text(n, "property", true, "a track");
    if (!TrackPropertyNamed(property, track.property))
      Fail(n["property"], "unknown track property \"" + property + "\" (one of: " + TrackPropertyNames() + ")");
    AnimationCurve& curve = track.curve;
    // The width is how many numbers one key holds, and `values` is one flat list. With width 3,
    // key 0 fills entries 0 to 2 and key 1 entries 3 to 5, so a key with the wrong count would
    // shift all those after it; the size check below prevents that.
    curve.width = AnimationTrack::WidthOf(track.property);
    // Leaving the key out keeps the curve's initial mode. Writing it with no value is an error,
    // because Text returns "" and no mode has that name.
    if (YAML::Node i = n["interpolation"]; i) {
      std::string mode = Text(n, "interpolation", false, "a track");
      if (mode == "step") curve.interpolation = Interpolation::Step;
      else if (mode == "linear") curve.interpolation = Interpolation::Linear;
      else if (mode == "smooth") curve.interpolation = Interpolation::Smooth;
      else Fail(i, "unknown interpolation \"" + mode + "\" (one of: step, linear, smooth)");
    }
    // Turning an object on or off has no in-between.
    if (track.property == TrackProperty::Active) curve.interpolation = Interpolation::Step;
    YAML::Node keys = List(n, "keys", true);
    if (keys.size() == 0) Fail(keys, "a track needs at least one key");
    for (const YAML::Node& k : keys) {
      Keys(k, {"time", "value"}, "a key");
      if (!k["time"]) Fail(k, "a key has no \"time\"");
      float time = Number(k["time"], "time");
      if (time < 0 || time > clip.length) Fail(k["time"], "a key's time must lie within the clip (0 to its length)");
      // Times must strictly increase, so two keys at the same time are refused and neighbouring
      // keys always lie apart.
      if (!curve.times.empty() && !(time > curve.times.back())) Fail(k["time"], "keys must come in increasing time");
      curve.times.push_back(time);
      YAML::Node v = k["value"];
      if (!v) Fail(k, "a key has no \"value\"");
      // An active key takes a plain true or false instead of a list, stored as 1 or 0, and skips
      // the list check below.
      if (track.property == TrackProperty::Active) {
        curve.values.push_back(Flag(v, "value") ? 1.0f : 0.0f);
        continue;
      }
      if (!v.IsSequence() || static_cast<int>(v.size()) != curve.width)
        Fail(v, "a " + property + " key's value is a list of " + std::to_string(curve.width) + " numbers");
      for (const YAML::Node& x : v) curve.values.push_back(Number(x, "value"));
    }
    // Called last, once the width, interpolation, times and values are all set.
    curve.Prepare();
    return track;
  }

  // Reads states first, since the default state and both ends of a transition are looked up among
  // them. It then builds what a running animator needs: the flat condition list and, for each
  // state, the transitions that may leave it.
  AnimatorLayer Layer(const YAML::Node& n, const AnimatorController& c) const {
    Keys(n, {"name", "default", "states", "transitions"}, "a layer");
    AnimatorLayer layer;
    layer.name = Text(n, "name", false, "a layer");
    YAML::Node states = List(n, "states", true);
    if (states.size() == 0) Fail(states, "a layer needs at least one state");
    for (const YAML::Node& s : states) {
      AnimatorState st = State(s, c);
      if (layer.FindState(st.name) >= 0) Fail(s["name"], "state \"" + st.name + "\" is declared twice in the layer");
      layer.states.push_back(std::move(st));
    }
    layer.defaultState = Text(n, "default", false, "a layer");
    // Without a "default" the layer starts in its first listed state. The lookup after it can then
    // only fail for a name the file gave.
    if (layer.defaultState.empty()) layer.defaultState = layer.states.front().name;
    layer.defaultIndex = layer.FindState(layer.defaultState);
    if (layer.defaultIndex < 0) Fail(n["default"], "default state \"" + layer.defaultState + "\" is not a state of the layer");
    for (const YAML::Node& t : List(n, "transitions", false)) layer.transitions.push_back(Transition(t, layer, c));
    // One check per transition, in file order, each pointing at a run of conditions in the layer's
    // flat list. Transitions with 2, 0 and 1 conditions get first conditions 0, 2 and 2. The
    // checks are copied into the candidate lists below, and the copies still point at the same
    // runs.
    std::vector<TransitionCheck> checks;
    for (size_t i = 0; i < layer.transitions.size(); ++i) {
      const AnimatorTransition& t = layer.transitions[i];
      TransitionCheck check;
      check.transition = static_cast<int>(i);
      if (t.hasExitTime) check.exitTime = t.exitTime;
      check.firstCondition = static_cast<int>(layer.conditions.size());
      check.conditionCount = static_cast<int>(t.conditions.size());
      for (const AnimatorCondition& c : t.conditions) layer.conditions.push_back(ConditionCheck::Of(c));
      checks.push_back(check);
    }
    // Lists each state's possible transitions in order of precedence: pass 0 adds those without a
    // "from", pass 1 those that name one, each in file order. One without a "from" applies in
    // every state but its own target, so it cannot keep restarting that state. With states A, B, C
    // and transitions A to B (0) and any to C (1), A gets 1 then 0, B gets 1 and C gets none. A
    // transition written from A to A is kept.
    layer.candidates.resize(layer.states.size());
    for (int pass = 0; pass < 2; ++pass)
      for (size_t i = 0; i < layer.transitions.size(); ++i) {
        const AnimatorTransition& t = layer.transitions[i];
        if ((t.fromIndex < 0) != (pass == 0)) continue;
        for (size_t s = 0; s < layer.states.size(); ++s)
          if (t.fromIndex == static_cast<int>(s) || (t.fromIndex < 0 && t.toIndex != static_cast<int>(s)))
            layer.candidates[s].push_back(checks[i]);
      }
    return layer;
  }

  AnimatorState State(const YAML::Node& n, const AnimatorController& c) const {
    Keys(n, {"name", "clip", "speed", "behaviours"}, "a state");
    AnimatorState st;
    st.name = Text(n, "name", true, "a state");
    st.clip = Text(n, "clip", false, "a state");
    if (!st.clip.empty()) {
      // Clip names are unique by now, so at most one index matches and the loop needs no break.
      for (size_t i = 0; i < c.clips.size(); ++i)
        if (c.clips[i].name == st.clip) st.clipIndex = static_cast<int>(i);
      if (st.clipIndex < 0) Fail(n["clip"], "state \"" + st.name + "\" names unknown clip \"" + st.clip + "\"");
    }
    if (n["speed"]) st.speed = Number(n["speed"], "speed");
    // Negative speeds are allowed down to the same limit; the negated test also refuses ".nan".
    if (!(std::abs(st.speed) <= kMaxStateSpeed))
      Fail(n["speed"], fmt::format("a state's speed must lie within -{0} to {0}", kMaxStateSpeed));
    for (const YAML::Node& b : List(n, "behaviours", false)) st.behaviours.push_back(Behaviour(b));
    // The pointer holds because the clip list no longer grows once layers are read.
    const AnimationClip* clip = st.clipIndex >= 0 ? &c.clips[st.clipIndex] : nullptr;
    // Normalised time per second: speed 2 on a clip of 4 seconds gives 0.5, so one round takes 2
    // seconds. A state without a clip counts as 1 second long. Working this out here spares the
    // frame step a division, but the rate must be redone if the speed or the clip's length
    // changes.
    st.rate = st.speed / (clip ? clip->length : 1);
    st.hasTracks = clip && !clip->tracks.empty();
    st.hasEvents = clip && !clip->events.empty();
    return st;
  }

  // A state behaviour entry: its type must be registered and its fields must read.
  StateBehaviourSpec Behaviour(const YAML::Node& n) const {
    if (!n.IsMap()) Fail(n, "a state behaviour is a map with a \"type\"");
    StateBehaviourSpec spec;
    spec.type = Text(n, "type", true, "a state behaviour");
    // Shares the parsed node instead of copying it, which keeps that YAML tree alive as long as
    // the controller. Keys is not called on this map, as its fields belong to the behaviour type.
    spec.fields = n;
    spec.line = LineOf(n);
    const StateBehaviourType* type = StateBehaviourRegistry::Get().Find(spec.type);
    if (!type) Fail(n["type"], "unknown state behaviour type \"" + spec.type + "\"");
    FieldCheck check(*this);
    // Run only for its errors: the result is dropped, and a bad field reaches FieldCheck::Error,
    // which throws.
    type->Make(n, check);
    return spec;
  }

  AnimatorTransition Transition(const YAML::Node& n, const AnimatorLayer& layer, const AnimatorController& c) const {
    Keys(n, {"from", "to", "conditions", "exitTime"}, "a transition");
    AnimatorTransition t;
    t.from = Text(n, "from", false, "a transition");
    t.to = Text(n, "to", true, "a transition");
    if (!t.from.empty()) {
      t.fromIndex = layer.FindState(t.from);
      if (t.fromIndex < 0) Fail(n["from"], "transition from unknown state \"" + t.from + "\"");
    }
    t.toIndex = layer.FindState(t.to);
    if (t.toIndex < 0) Fail(n["to"], "transition to unknown state \"" + t.to + "\"");
    if (n["exitTime"]) {
      t.hasExitTime = true;
      t.exitTime = Number(n["exitTime"], "exitTime");
    }
    for (const YAML::Node& cn : List(n, "conditions", false)) t.conditions.push_back(Condition(cn, c));
    // With neither a condition nor an exit time, nothing would hold the transition back and its
    // source state would be left as soon as it was looked at.
    if (t.conditions.empty() && !t.hasExitTime) Fail(n, "a transition without conditions needs an exitTime");
    return t;
  }

  AnimatorCondition Condition(const YAML::Node& n, const AnimatorController& c) const {
    Keys(n, {"parameter", "mode", "value"}, "a condition");
    AnimatorCondition cond;
    cond.parameter = Text(n, "parameter", true, "a condition");
    // `c` must already hold the parameters. The index is kept so that evaluation needs no search
    // by name.
    cond.parameterIndex = c.FindParameter(cond.parameter);
    if (cond.parameterIndex < 0) Fail(n["parameter"], "condition on unknown parameter \"" + cond.parameter + "\"");
    ParameterType type = c.parameters[cond.parameterIndex].type;
    bool flag = type == ParameterType::Bool || type == ParameterType::Trigger;
    std::string mode = Text(n, "mode", true, "a condition");
    static const std::pair<const char*, ConditionMode> modes[] = {
        {"if", ConditionMode::If},          {"ifNot", ConditionMode::IfNot},   {"greater", ConditionMode::Greater},
        {"less", ConditionMode::Less},      {"equals", ConditionMode::Equals}, {"notEqual", ConditionMode::NotEqual}};
    bool known = false;
    for (auto& [name, m] : modes)
      if (mode == name) {
        cond.mode = m;
        known = true;
      }
    if (!known) Fail(n["mode"], "unknown condition mode \"" + mode + "\" (one of: if, ifNot, greater, less, equals, notEqual)");
    bool flagMode = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
    // Both sides are flags: true for bool or trigger parameters, and true for the modes if and
    // ifNot. "greater" on a trigger and "if" on an int are both refused.
    if (flag != flagMode)
      Fail(n["mode"], "mode \"" + mode + "\" does not apply to " + (flag ? "a bool or trigger" : "a float or int") +
                          " parameter (\"" + cond.parameter + "\")");
    if (!flagMode) {
      if (!n["value"]) Fail(n, "a \"" + mode + "\" condition needs a value");
      cond.value = Number(n["value"], "value");
    } else if (n["value"]) {
      Fail(n["value"], "an \"" + mode + "\" condition takes no value");
    }
    return cond;
  }

  // Reads a state behaviour's fields into a throw-away instance to find bad values.
  // References to objects and templates resolve only when an animator creates its
  // instances, so deferred steps are dropped here.
  class FieldCheck : public LoadContext {
   public:
    explicit FieldCheck(const Reader& r) : r_(r) {}
    // Never returns, unlike what a caller of a LoadContext may expect, so only the first bad field
    // is reported.
    void Error(const YAML::Node& at, const std::string& message) override { r_.Fail(at, message); }
    void Defer(std::function<void()>) override {}
    GameObject* FindObject(const std::string&) override { return nullptr; }
    GameObject* FindTemplate(const std::string&) override { return nullptr; }
    std::string Asset(const YAML::Node& at, const std::string& relative) override {
      std::string full = (std::filesystem::path(r_.assetsDir_) / relative).string();
      std::error_code ec;
      // The error_code overload keeps a failed lookup from throwing a filesystem error; it counts
      // as a missing asset. Without an asset folder the check is skipped and the joined path is
      // returned as it is.
      if (!r_.assetsDir_.empty() && !std::filesystem::exists(full, ec)) r_.Fail(at, "no asset \"" + relative + "\"");
      return full;
    }
    // Field readers that look up types need the world; without one (a controller read
    // on its own) such a field cannot be checked, which is reported like any fault.
    World& world() override {
      if (!r_.world_) throw ControllerError{r_.relative_ + ": a state behaviour field here can only be read in a scene"};
      return *r_.world_;
    }

   private:
    const Reader& r_;
  };

  std::string relative_;
  std::string assetsDir_;
  World* world_ = nullptr;
};

// Turns every expected failure into `error` and a null result. `error` is left untouched on
// success, so callers should go by the pointer.
std::shared_ptr<const AnimatorController> ParseIn(const std::string& text, const std::string& relative,
                                                  const std::string& assetsDir, World* world, std::string& error) {
  YAML::Node root;
  if (text.size() > kMaxYamlFileBytes) {
    error = fmt::format("{}:0: the file is {} bytes, more than the {} a file may hold", relative, text.size(),
                        kMaxYamlFileBytes);
    return nullptr;
  }
  // DeepRecursion derives from ParserException, so its handler must come first or the general one
  // would take it.
  try {
    root = YAML::Load(text);
  } catch (const YAML::DeepRecursion& e) {
    error = fmt::format("{}:{}: nesting {} levels deep, deeper than a file may go", relative, e.mark.line + 1,
                        e.depth());
    return nullptr;
  } catch (const YAML::ParserException& e) {
    error = relative + ":" + std::to_string(e.mark.line + 1) + ": not valid YAML: " + e.msg;
    return nullptr;
  }
  try {
    return Reader(relative, assetsDir, world).Read(root);
  } catch (const ControllerError& e) {
    error = e.message;
  } catch (const YAML::Exception& e) {
    error = relative + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg;
  }
  return nullptr;
}

}  // namespace

// Reduces six modes to one comparison with `value` and a set of outcomes that count as true. If
// and ifNot compare with 0, so "if" holds for anything but 0 and "ifNot" for exactly 0. "less 3"
// holds for 2, whose outcome is below, but not for 3. An unordered outcome, where a value is NaN,
// satisfies only if and notEqual, just as != does in C++.
ConditionCheck ConditionCheck::Of(const AnimatorCondition& c) {
  ConditionCheck check;
  check.parameterIndex = c.parameterIndex;
  check.value = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot ? 0 : c.value;
  switch (c.mode) {
    case ConditionMode::If:
    case ConditionMode::NotEqual: check.holdsWhen = kBelow | kAbove | kUnordered; break;
    case ConditionMode::IfNot:
    case ConditionMode::Equals: check.holdsWhen = kEqual; break;
    case ConditionMode::Greater: check.holdsWhen = kAbove; break;
    case ConditionMode::Less: check.holdsWhen = kBelow; break;
  }
  return check;
}

// Also called while the layer is still being read, where it sees only the states added so far;
// Layer uses that to find duplicates.
int AnimatorLayer::FindState(const std::string& stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

// Points into `clips`, so the result is good only while the controller lives and that vector does
// not change.
const AnimationClip* AnimatorController::FindClip(const std::string& clipName) const {
  for (auto& c : clips)
    if (c.name == clipName) return &c;
  return nullptr;
}

int AnimatorController::FindParameter(const std::string& parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const std::string& text,
                                                                    const std::string& relative, std::string& error) {
  // No asset folder and no world: assets named by behaviours are not checked for existence, and a
  // behaviour field that asks for the world makes the read fail.
  return ParseIn(text, relative, "", nullptr, error);
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& fullPath,
                                                                   const std::string& relative, std::string& error,
                                                                   World* world) {
  // Lives as long as the process and has no removal, so a file edited after its first successful
  // load is not read again. A hit ignores `world`, which matters only for the checks of the first
  // read.
  static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
  if (auto it = cache.find(fullPath); it != cache.end()) return it->second;
  std::ifstream in(fullPath);
  if (!in) {
    error = relative + ": cannot be read";
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The asset folder is what remains of the full path without the relative part.
  std::string assetsDir = fullPath.size() > relative.size() ? fullPath.substr(0, fullPath.size() - relative.size()) : "";
  // For "assets/controllers/bee.yaml" and "controllers/bee.yaml" the folder is the first 27 - 20 =
  // 7 characters, "assets/". This relies on the full path ending in the relative one.
  auto controller = ParseIn(text.str(), relative, assetsDir, world, error);
  // Failures are not kept, so the next call reads the file again and can report the error anew.
  if (controller) cache[fullPath] = controller;
  return controller;
}

bool Codec<ControllerRef>::Read(const YAML::Node& n, ControllerRef& v, LoadContext& ctx) {
  // An explicit null clears the reference and counts as a successful read.
  if (n.IsNull()) {
    v = nullptr;
    return true;
  }
  std::string rel;
  // The order matters: the map test guards the lookup, and the lookup guards the string read.
  if (!n.IsMap() || !n["asset"] || !Codec<std::string>::Read(n["asset"], rel, ctx)) {
    ctx.Error(n, "expected {asset: \"controllers/name.yaml\"}");
    return false;
  }
  std::string full = ctx.Asset(n["asset"], rel);
  if (full.empty()) return false;
  std::string error;
  // On failure `v` becomes null, replacing any earlier controller. Error may return here, so the
  // result is still given by the pointer test at the end.
  v = AnimatorController::Load(full, rel, error, &ctx.world());
  if (!v) ctx.Error(n["asset"], "controller " + error);
  return v != nullptr;
}

}  // namespace gemar
