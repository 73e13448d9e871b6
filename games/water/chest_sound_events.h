// Small pieces of the gem-chest game: the chest's sounds, played by its
// animation events, and DestroyByTime, which removes its object a set time
// after it starts (thrown gems that reach nothing).
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/scene/behaviour.h"

namespace gemar {

class ChestSoundEvents : public Behaviour {
 public:
  Handle<AudioSource> CrackSeal;
  Handle<AudioSource> CreakSound;

  void CrackOpen();
  void CrackClosed();
  void Creak();

  static void Bind(TypeBuilder<ChestSoundEvents>& t);
};

class DestroyByTime : public Behaviour {
 public:
  float timeDelay = 0;

  void Start() override;

  static void Bind(TypeBuilder<DestroyByTime>& t);
};

}  // namespace gemar
