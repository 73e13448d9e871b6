// Sounds that follow what an object does: pitch by the body's speed
// (PitchBySpeed), a random clip at a random pitch when it starts
// (PlayRandomAudioClip) and a sound on every activation (SoundOnActivate).
#pragma once

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/behaviour.h"

namespace gemar {

class PitchBySpeed : public Behaviour {
 public:
  Handle<AudioSource> targetSound;
  float pitchStart = 1;
  float pitchMultiplyer = 0;
  static void Bind(TypeBuilder<PitchBySpeed>& t);

 protected:
  void Start() override;
  void Update() override;

 private:
  Handle<Rigidbody> body_;
  bool warned_ = false;
};

class PlayRandomAudioClip : public Behaviour {
 public:
  std::vector<ClipRef> audioClips;
  static void Bind(TypeBuilder<PlayRandomAudioClip>& t);

 protected:
  void Start() override;
};

class SoundOnActivate : public Behaviour {
 public:
  static void Bind(TypeBuilder<SoundOnActivate>& t);

 protected:
  void OnEnable() override;
};

}  // namespace gemar
