// The hover sound: played once each time the pointer comes onto a body, and
// armed again when it leaves every body.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"
#include "platform/scene/singleton.h"

namespace gemar {

class SolarSoundManager : public Behaviour, public SceneSingleton<SolarSoundManager> {
 public:
  ClipRef hoverEffectSound;
  bool hoverEffectSoundAlreadyPlayed = false;
  Handle<AudioSource> _audioSource;

  void PlayHoverEffectSound(bool firstTime);

  void Awake() override { RegisterInstance(*this); }
  void Start() override { _audioSource = gameObject().GetComponent<AudioSource>(); }
  static void Bind(TypeBuilder<SolarSoundManager>& t);

 private:
  MissingRefs missing_;
};

}  // namespace gemar
