// Automatic action cycling on the gem marker: each marker find, tap while tracked
// (with `tapActive`) and button press moves the model one action on, by pulsing
// the flag "Next" (`ordered`) or by playing the state named like the next clip.
#pragma once

#include "ar/marker_event_handler.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/run/routine.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/button.h"
#include "sensations/animate_screen_to_gem.h"
#include "sensations/caption.h"
#include "sensations/sequence_animate_automatic.h"

namespace gemar {

class AnimateAutomatic : public Behaviour {
 public:
  Handle<Animator> anim;
  int animationCount = 0;
  int currentAnimId = -1;
  Handle<MarkerEventHandler> markerEventHandler;
  Handle<Button> btn;
  bool tapActive = false;
  bool ordered = false;
  bool tracking = false;
  Handle<AnimateScreenToGem> animateScreenToGem;
  Handle<SequenceAnimateAutomatic> sequenceAnimateAutomatic;
  Handle<AudioSource> soundEffect;

  int CurrentAnimId() const { return currentAnimId; }
  void SetCurrentAnimId(int id) { currentAnimId = id; }

  void Start() override;
  void Update() override;
  // Marker found (and button pressed): sound, model running, one advance, button shown.
  void TargetFound();
  // Marker lost: sound stopped, model frozen, button hidden.
  void TargetLost();
  // One advance of the cycle; several may run at once.
  Routine NextAnimation();
  void Hide();
  void Show();
  static void Bind(TypeBuilder<AnimateAutomatic>& t);

 private:
  void StartAdvance();
  void WrapId();
  void ShowCaption();
  const AnimationClip* Clip(int index) const;
  MissingRefs missing_;
};

}  // namespace gemar
