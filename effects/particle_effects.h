// Particle effects on cue: a one-time effect where a named object first
// touches a trigger (ParticleController), a restart whenever the object is
// activated (ParticleOnActivate), one random seed shared by several effects
// (ParticleSameSeed), and an effect spawned at the world origin (AddEffectTemplate).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/particle_system.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"

namespace gemar {

class ParticleController : public Behaviour {
 public:
  Handle<GameObject> targetObject;
  Handle<GameObject> effectTemplate;
  float timeDestroyAfter = 0;
  Handle<GameObject> lightObject;
  static void Bind(TypeBuilder<ParticleController>& t);

 protected:
  void Awake() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Vec3 positionStart{0, 0, 0};
  Vec3 positionToSpawn{0, 0, 0};
  bool wasTriggered = false;
};

class ParticleOnActivate : public Behaviour {
 public:
  static void Bind(TypeBuilder<ParticleOnActivate>& t);

 protected:
  void OnEnable() override;
};

class ParticleSameSeed : public Behaviour {
 public:
  Handle<ParticleSystem> particleReference;
  std::vector<Handle<ParticleSystem>> particlInherit;
  // The seed as a single-precision number back to a whole one: values that
  // round past the largest 32-bit seed stay at 4,294,967,295.
  static uint32_t SeedOf(float value);
  static void Bind(TypeBuilder<ParticleSameSeed>& t);

 protected:
  void Awake() override;

 private:
  float randomSeedreference = 0;
};

class AddEffectTemplate : public Behaviour {
 public:
  Handle<GameObject> addEffect;
  static void Bind(TypeBuilder<AddEffectTemplate>& t);

 protected:
  void Start() override;
};

}  // namespace gemar
