// Animation state machines. An Animator runs a controller asset (assets/controllers/*.yaml):
// parameters, layers of states with clips, transitions on conditions or exit time, and clip
// events that call an operation by name on the animator's object. Playing a state switches at
// once (no cross-fade). There is no skeletal posing: a model "is" in a state, which the trace,
// dumps and the player show. A clip's tracks move children of the animator's object (their
// pose, whether they are active, their colours), sampled after each frame's state logic.
// Animators advance in the frame's animation phase.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/scene/component.h"

namespace gemar {

class StateMachineBehaviour;

class Animator : public Component {
 public:
  ControllerRef controller;  // in a scene: {asset: "controllers/bee.yaml"}
  float speed = 1;

  // Switches at once to the state named `state` on `layer`, or on the first layer that holds
  // it when layer < 0. normalizedTime < 0 means the state's start. A name the controller lacks
  // is logged once per animator and name, and nothing changes.
  void Play(const std::string& state, int layer = -1, float normalizedTime = -1);

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;

  // The controller's clips in the controller's order; empty without a controller.
  const std::vector<AnimationClip>& animationClips() const;
  // The clip playing on `layer` (one entry, or none when the layer's state has no clip or
  // the layer does not exist). A disabled animator keeps reporting its frozen state's clip.
  std::vector<const AnimationClip*> GetCurrentAnimatorClipInfo(int layer) const;
  int layerCount() const;
  // The state the layer is in ("" when the layer does not exist) and its normalised time.
  std::string CurrentStateName(int layer) const;
  float CurrentNormalizedTime(int layer) const;

  // Play on the first layer that holds the state, from its start (bindable by name).
  void PlayState(const std::string& name) { Play(name); }

  void Awake() override;
  void OnDestroy() override;
  static void Bind(TypeBuilder<Animator>& t);

  // One step of the animation phase: advances every layer by `deltaTime` seconds (before
  // the animator's and the state's speed), fires clip events, calls state behaviours and
  // takes transitions. The world's animation phase calls it; tests may too.
  void Advance(float deltaTime);
  // Asks the memory for the animator's own lines that the next Advance reads (the
  // animation phase calls it a few animators ahead, as animators lie apart in memory).
  // It reads nothing itself, so it never waits; Advance fetches what they point to.
  void PrefetchStep() const {
    __builtin_prefetch(this);
    __builtin_prefetch(&layers_);
    __builtin_prefetch(&trackTargets_);
  }

 private:
  struct LayerRun {
    int state = -1;             // index into the layer's states
    float time = 0;             // normalised time of the state
    bool entered = false;       // the state's behaviours heard OnStateEnter
    bool fresh = true;          // nothing advanced since the state began: events at its start time fire
    unsigned generation = 0;    // counts state changes, so a callback that switches is noticed
    // The state being run, kept at hand for the per-frame step (set by Enter's caller, Switch).
    const AnimatorState* def = nullptr;
    const AnimationClip* clip = nullptr;  // its clip, or null
    float length = 1;                     // the clip's length; a state without a clip counts one second per round
    float rate = 1;                       // the state's speed over `length`: normalised time per second
    bool hasBehaviours = false;
    // The last look at the transitions found none: it need not be repeated while no
    // parameter is set, the state stays and the time is short of the next exit time.
    bool quiet = false;
    unsigned quietParameters = 0;  // parameterSets_ at that look
    unsigned quietGeneration = 0;
    float nextExitTime = 0;        // the smallest exit time not yet reached then
    // Whether the transitions must be looked at (see `quiet`).
    bool MayTransition(unsigned parameterSets) const {
      return !quiet || quietParameters != parameterSets || quietGeneration != generation || !(time < nextExitTime);
    }
  };
  // Each layer's state behaviour instances, per state (apart from LayerRun, which the
  // per-frame step reads, so that it stays small).
  using Behaviours = std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>>;
  bool Ready();  // starts the layers on first use; false without a controller
  bool Settles() const;
  bool StepQuietly(float deltaTime);
  void SetRunState(int layer, int to);
  void Switch(int layer, int to, float normalizedTime);
  bool Enter(int layer);
  bool AdvanceLayer(int layer, float deltaTime);
  bool FireEvents(int layer, float from, float to, bool includeFrom);
  bool TakeTransition(int layer);
  // Each track's object, found at its clip's first sampling (a missing one stays null and
  // is skipped), held as a plain pointer that is looked at again only once some object
  // has gone; and the clips' curve points, kept so each search starts where the last ended.
  // Clip after clip (AnimationClip::firstTrack, firstPoint), side by side, so that a
  // sample reads few lines and reaches them through one pointer.
  struct TrackTargets {
    std::vector<GameObject*> objects;         // per track of every clip
    std::vector<Handle<GameObject>> handles;  // per track of every clip
    std::vector<AnimationCurve::Point> points;
    // Per clip: 0 until its objects are found, then Object::Expirations() + 1 when the
    // pointers were last checked.
    std::vector<uint64_t> checked;
  };
  GameObject* const* ClipObjects(const AnimationClip& clip, int clipIndex);
  void Sample(int layer);
  bool Holds(const AnimatorCondition& c) const;
  int Parameter(const std::string& name, ParameterType type);
  int ParameterConst(const std::string& name, ParameterType type) const;
  void SetValue(int index, float value);
  void Trace(int layer);
  void LogOnce(const std::string& line) const;
  bool Running() const;

  ControllerRef started_;  // the controller the layers were started with
  bool advancing_ = false;  // inside Advance (callbacks may call back into the animator)
  // Every layer is quiet: entered, and its state has no behaviours, no clip events and no
  // transition that may be taken before the next exit time. Then a step only moves the
  // layers' times (and samples tracks) until something changes (see StepQuietly).
  bool settled_ = false;
  std::vector<LayerRun> layers_;
  std::vector<Behaviours> behaviours_;  // per layer
  std::vector<float> values_;  // parameter values, in the controller's order
  unsigned parameterSets_ = 0; // counts writes to values_, so a quiet layer knows to look again
  TrackTargets trackTargets_;  // for the clips of the started controller
  mutable std::vector<std::string> logged_;  // lines already written, so each goes to the log once
  // What dumps and expects read (bound as working state): the state of layer 0, and of
  // every layer in layer order. Last, so that what the per-frame step reads stays together.
  std::string state;
  std::vector<std::string> states;
};

// A behaviour attached to a state of a controller (listed in the controller file under the
// state's `behaviours`). Each animator gets its own instances; the animator calls them when a
// layer enters the state, once per animation phase while it stays, and when it leaves.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& animator, int layer) {}
  virtual void OnStateUpdate(Animator& animator, int layer) {}
  virtual void OnStateExit(Animator& animator, int layer) {}
};

}  // namespace gemar
