// Celebration effects of a result screen: particle effects that the scene
// plays (from animation events or controls), each optional.
#pragma once

#include "platform/render/particle_system.h"
#include "platform/scene/behaviour.h"

namespace gemar {

class RewardEffects : public Behaviour {
 public:
  Handle<ParticleSystem> effectOne;
  Handle<ParticleSystem> effectTwo;
  Handle<ParticleSystem> effectThree;
  Handle<ParticleSystem> iceEffect;

  void PlayOne();
  void PlayTwo();
  void PlayThree();
  void IceEffect();

  static void Bind(TypeBuilder<RewardEffects>& t);
};

}  // namespace gemar
