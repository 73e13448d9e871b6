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
class Trace;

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
  ~Animator() override;
  static void Bind(TypeBuilder<Animator>& t);

  // One step of the animation phase: advances every layer by `deltaTime` seconds (before
  // the animator's and the state's speed), fires clip events, calls state behaviours and
  // takes transitions. The world's animation phase calls it; tests may too.
  void Advance(float deltaTime) {
    if (!Running()) return;
    int from = settled_ ? StepQuietly(deltaTime) : 0;
    if (from < layerCount_ || !settled_) Step(deltaTime, from);
  }

 private:
  template <class T>
  class Store;
  struct Stores;
  struct System;
  // What one layer runs, kept by the world's animator system in storage that never moves
  // (Store), so a step may hold it across callbacks that wake or destroy animators.
  struct LayerRun {
    // What the step of a settled animator reads, first.
    float time = 0;             // normalised time of the state
    float rate = 1;             // the state's speed over its clip's length: normalised time per second
    float nextExitTime = 0;     // while quiet: the smallest exit time not yet reached at the last look
    bool hasTracks = false;     // the state's clip moves objects
    bool hasBehaviours = false;
    bool hasEvents = false;     // the state's clip has events
    bool entered = false;       // the state's behaviours heard OnStateEnter
    bool fresh = true;          // nothing advanced since the state began: events at its start time fire
    // The last look at the transitions found none: it need not be repeated while no
    // parameter is set, the state stays (a new state clears it) and the time is short
    // of the next exit time.
    bool quiet = false;
    int state = -1;             // index into the layer's states
    unsigned generation = 0;    // counts state changes, so a callback that switches is noticed
    unsigned quietParameters = 0;  // parameterSets_ at that look
    // Whether the transitions must be looked at (see `quiet`).
    bool MayTransition(unsigned parameterSets) const {
      return !quiet || quietParameters != parameterSets || !(time < nextExitTime);
    }
  };
  // Each layer's state behaviour instances, per state (apart from LayerRun, which the
  // per-frame step reads, so that it stays small).
  using Behaviours = std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>>;
  // Starts the layers on first use (or with a new controller); false without a controller.
  bool Ready() { return (started_ == controller && started_) || StartLayers(); }
  bool StartLayers();
  bool Settles();
  int StepQuietly(float deltaTime);
  void Step(float deltaTime, int fromLayer);
  void SetRunState(int layer, int to);
  const AnimatorState& StateOf(int layer) const { return started_->layers[layer].states[layers_[layer].state]; }
  const AnimationClip* ClipOf(int layer) const {
    int clip = StateOf(layer).clipIndex;
    return clip >= 0 ? &started_->clips[clip] : nullptr;
  }
  void Switch(int layer, int to, float normalizedTime);
  bool Enter(int layer);
  bool AdvanceLayer(int layer, float deltaTime);
  bool FireEvents(int layer, float from, float to, bool includeFrom);
  int FindTransition(int layer);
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
  void SampleLayers();  // every layer's clip, in layer order
  void Sample(int layer);
  GameObject* const* ClipObjects(const AnimationClip& clip, int clipIndex);
  int Parameter(const std::string& name, ParameterType type);
  int ParameterConst(const std::string& name, ParameterType type) const;
  void SetValue(int index, float value);
  void TraceState(int layer);
  // What dumps and expects read (bound as working state): the state of layer 0, and of
  // every layer in layer order, as the layers run them.
  std::string StateOfLayerZero() const;
  std::vector<std::string> StatesOfLayers() const;
  void LogOnce(const std::string& line) const;
  bool Running() const { return !destroyed() && isActiveAndEnabled(); }

  // What the steps read sits together, after the component's flags and the fields above.
  // Every layer is quiet: entered, and its state has no behaviours, no clip events and no
  // transition that may be taken before the next exit time. Then a step only moves the
  // layers' times (and samples tracks) until something changes (see StepQuietly).
  bool settled_ = false;
  bool advancing_ = false;  // inside Advance (callbacks may call back into the animator)
  int layerCount_ = 0;
  LayerRun* layers_ = nullptr;  // layerCount_ runs in the world's store
  ControllerRef started_;       // the controller the layers were started with
  float* values_ = nullptr;     // parameter values, in the controller's order (in the world's store)
  unsigned parameterSets_ = 0;  // counts writes to values_, so a quiet layer knows to look again
  int valueCount_ = 0;
  Trace* trace_ = nullptr;  // the world's, asked whether it keeps events before one is built
  // Then what the steps seldom read.
  std::shared_ptr<Stores> stores_;  // where layers_ and values_ lie (kept until they are given back)
  std::vector<Behaviours> behaviours_;  // per layer
  TrackTargets trackTargets_;  // for the clips of the started controller
  mutable std::vector<std::string> logged_;  // lines already written, so each goes to the log once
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
