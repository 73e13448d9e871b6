// Sounds tied to particles: one per birth or death of a particle
// (ParticleSoundSystem, played where the effect is), one per frame in which a
// parent effect's particles died (ParticleSoundManager), and one on a particle
// collision (ParticleCollision).
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/render/particle_system.h"
#include "platform/scene/behaviour.h"

namespace gemar {

class ParticleSoundSystem : public Behaviour {
 public:
  ClipRef BornSound;
  ClipRef DieSound;
  static void Bind(TypeBuilder<ParticleSoundSystem>& t);

 protected:
  void Start() override;
  void Update() override;

 private:
  Routine Burst(ClipRef clip, int amount);
  Routine OneShot(ClipRef clip);
  Handle<ParticleSystem> particles_;
  int _currentNumberOfParticles = 0;
};

class ParticleSoundManager : public Behaviour {
 public:
  Handle<AudioSource> SoundEffect;
  static void Bind(TypeBuilder<ParticleSoundManager>& t);

 protected:
  void Start() override;
  void Update() override;

 private:
  Handle<ParticleSystem> parent_;
  int numberOfParticles = 0;
};

class ParticleCollision : public Behaviour {
 public:
  Handle<AudioSource> audioEffect;
  static void Bind(TypeBuilder<ParticleCollision>& t);

 protected:
  void OnParticleCollision(GameObject& other) override;
  void OnParticleTrigger() override;
};

}  // namespace gemar
