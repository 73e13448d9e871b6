// Controller assets: what an Animator runs. Loaded once per file and shared by every
// animator that names it; immutable after loading. The file format is documented in
// docs/animation-format.md.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "platform/anim/curve.h"
#include "platform/reflect/codec.h"

namespace gemar {

class World;

enum class ParameterType { Bool, Trigger, Float, Int };

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Bool;
  float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimationEvent {
  float time = 0;         // seconds into the clip
  std::string call;       // an operation of any component of the animator's object
  YAML::Node arg;         // optional argument (null when absent)
  int line = 0;           // where the event is written in the controller file
};

// The ranges a controller file is held to: a clip far shorter, or a state far
// faster, than any animation would only make every frame cross countless rounds.
inline constexpr float kMinClipLength = 0.001f;
inline constexpr float kMaxClipLength = 1e6f;
inline constexpr float kMaxStateSpeed = 1000;

struct AnimationClip {
  std::string name;
  float length = 1;  // seconds
  bool loop = false;
  std::vector<AnimationEvent> events;
  std::vector<AnimationTrack> tracks;  // sampled after the state logic of each frame
  std::vector<TrackGroup> groups;      // per curve point of the tracks, the tracks that read it
  // Where the clip's tracks and curve points start among those of every clip of its
  // controller, clip after clip (an animator keeps its targets and points in that order).
  int firstTrack = 0, firstPoint = 0;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float value = 0;
  int parameterIndex = -1;  // into AnimatorController::parameters, resolved at load
};

struct AnimatorTransition {
  std::string from;  // "" = from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // normalised time of `from` at which the transition may fire
  int fromIndex = -1;  // into the layer's states; -1 = from any state
  int toIndex = -1;
};

struct StateBehaviourSpec {
  std::string type;  // a registered state behaviour type
  YAML::Node fields; // its field values, read when an animator creates its instance
  int line = 0;      // where the entry is written in the controller file
};

struct AnimatorState {
  std::string name;
  std::string clip;  // "" = a state without a clip
  float speed = 1;
  std::vector<StateBehaviourSpec> behaviours;
  int clipIndex = -1;  // into AnimatorController::clips; -1 without a clip
  // Worked out at load for the animators' step: normalised time per second (the speed over
  // the clip's length; a state without a clip counts one second per round), and what the
  // state has that a step must call or sample.
  float rate = 1;
  bool hasTracks = false;
  bool hasEvents = false;
};

// A transition as a look at a layer's transitions reads it (see AnimatorLayer::candidates).
struct TransitionCheck {
  int transition = -1;    // into AnimatorLayer::transitions
  float exitTime = -std::numeric_limits<float>::infinity();  // -infinity without an exit time
  int firstCondition = 0;  // its conditions: conditionCount entries of AnimatorLayer::conditions
  int conditionCount = 0;
};
// A condition as the outcomes of comparing its parameter's value with `value` under which
// it holds (so that a look compares without branching on the mode).
struct ConditionCheck {
  enum Outcome : unsigned { kBelow = 1, kEqual = 2, kAbove = 4, kUnordered = 8 };
  int parameterIndex = -1;
  float value = 0;
  unsigned holdsWhen = 0;  // Outcome bits
  bool Holds(float v) const {
    unsigned outcome = (v < value) | (v == value) << 1 | (v > value) << 2 | (v != v || value != value) << 3;
    return (holdsWhen & outcome) != 0;
  }
  static ConditionCheck Of(const AnimatorCondition& c);
};

struct AnimatorLayer {
  std::string name;
  std::string defaultState;  // entered when the animator starts; the first state when unset
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int defaultIndex = 0;  // the default state's index into `states`
  // Per state, the transitions that may leave it: those from any state first, then those
  // from the state, each in file order; and every transition's conditions, packed together.
  std::vector<std::vector<TransitionCheck>> candidates;
  std::vector<ConditionCheck> conditions;

  int FindState(const std::string& stateName) const;  // -1 when absent
};

struct AnimatorController {
  std::string name;  // file name without folder and extension
  std::string path;  // relative to assets/
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimationClip> clips;
  std::vector<AnimatorLayer> layers;

  const AnimationClip* FindClip(const std::string& clipName) const;
  int FindParameter(const std::string& parameterName) const;  // -1 when absent

  // Loads (and caches, per full path) a controller file. A malformed file gives nullptr with
  // `error` set to "<relative>:<line>: what is wrong". `world`, when given, is what state
  // behaviour fields that need one are checked against.
  static std::shared_ptr<const AnimatorController> Load(const std::string& fullPath, const std::string& relative,
                                                        std::string& error, World* world = nullptr);
  // Reads a controller from text with the same checks as Load, without the cache.
  static std::shared_ptr<const AnimatorController> Parse(const std::string& text, const std::string& relative,
                                                         std::string& error);
};
using ControllerRef = std::shared_ptr<const AnimatorController>;

// In a scene: {asset: "controllers/bee.yaml"}. A malformed controller is a load error of
// the scene, naming the controller file and line.
template <>
struct Codec<ControllerRef> : PlainCodec<ControllerRef> {
  static bool Read(const YAML::Node& n, ControllerRef& v, LoadContext& ctx);
  static YAML::Node Write(const ControllerRef& v) { return v ? YAML::Node(v->path) : YAML::Node(YAML::NodeType::Null); }
  static bool IsSet(const ControllerRef& v) { return v != nullptr; }
};

}  // namespace gemar
