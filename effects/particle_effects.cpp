/*
 * Starts, restarts and reseeds particle effects in answer to scene events. ParticleController
 * records its position in Awake and uses it at the first matching trigger touch, after which
 * wasTriggered blocks any further one. ParticleSameSeed does all its work in Awake: it reads the
 * reference's seed, then passes it through a float to the listed effects and restarts them.
 */
#include "effects/particle_effects.h"

#include <fmt/format.h>

#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

void ParticleController::Awake() {
  if (GameObject* light = lightObject.get()) light->SetActive(false);
  // Taken once, so the effect appears around this spot even if the object has moved by the time it
  // is touched.
  positionStart = transform().position();
}

void ParticleController::OnTriggerEnter(Collider& other) {
  GameObject* target = targetObject.get();
  // The target is recognised by name, and only its first touch passes. An unset target leaves
  // wasTriggered false.
  if (!target || other.gameObject().name != target->name || wasTriggered) return;
  if (GameObject* effect = effectTemplate.get()) {
    float r1 = Random::Range(-0.1f, 0.1f);
    float r2 = Random::Range(-0.1f, 0.1f);
    // Shifts the effect by up to 0.1 sideways on x and z; the height stays exact.
    positionToSpawn = {positionStart.x + r1, positionStart.y, positionStart.z + r2};
    GameObject* copy = world().Instantiate(*effect, positionToSpawn, transform().rotation());
    // The copy removes itself timeDestroyAfter seconds after it starts, which
    // is the frame it is spawned in.
    world().Destroy(copy, timeDestroyAfter);
  }
  if (GameObject* light = lightObject.get()) {
    // Off and then on, so that a light already active by now still goes through a fresh
    // activation.
    light->SetActive(false);
    light->SetActive(true);
  }
  // Set even when no effect or light was available, so the one touch is used up either way.
  wasTriggered = true;
}

void ParticleController::Bind(TypeBuilder<ParticleController>& t) {
  t.Base<Behaviour>()
      .Field("targetObject", &ParticleController::targetObject)
      .Field("effectTemplate", &ParticleController::effectTemplate)
      .Field("timeDestroyAfter", &ParticleController::timeDestroyAfter)
      .Field("lightObject", &ParticleController::lightObject)
      .State("positionStart", &ParticleController::positionStart)
      .State("positionToSpawn", &ParticleController::positionToSpawn)
      .State("wasTriggered", &ParticleController::wasTriggered);
}

void ParticleOnActivate::OnEnable() {
  if (ParticleSystem* ps = gameObject().GetComponent<ParticleSystem>()) {
    // Rewound to time zero before Play, so a reactivated effect begins afresh instead of going on
    // from an earlier run.
    ps->Simulate(0, true, true);
    ps->Play(true);
  }
}

void ParticleOnActivate::Bind(TypeBuilder<ParticleOnActivate>& t) { t.Base<Behaviour>(); }

uint32_t ParticleSameSeed::SeedOf(float value) {
  // Written as a negated test so that NaN gives 0 too, along with zero and negative values.
  if (!(value > 0)) return 0;
  // Converting a float outside the 32-bit range is undefined, so the limit is tested first. It is
  // compared in double because float cannot hold 4294967295: that seed arrives as 4294967296 and
  // is brought back here.
  if (static_cast<double>(value) >= 4294967295.0) return 4294967295u;
  return static_cast<uint32_t>(value);
}

void ParticleSameSeed::Awake() {
  ParticleSystem* reference = particleReference.get();
  if (!reference) {
    world().log().Warning("ParticleSameSeed: particleReference is not set", gameObject().Path());
    return;
  }
  // A float holds whole numbers exactly only up to 16,777,216, so a seed of 16,777,217 is handed
  // on as 16,777,216.
  randomSeedreference = static_cast<float>(reference->seed);
  world().log().Write(fmt::format("Seed Ref{:.0f}", randomSeedreference));
  for (size_t i = 0; i < particlInherit.size(); ++i) {
    ParticleSystem* ps = particlInherit[i].get();
    if (!ps) continue;
    // Restarted from the new seed, so that an effect already awake follows it too.
    bool playing = ps->isPlaying();
    ps->seed = SeedOf(randomSeedreference);
    ps->Simulate(0, false, true);
    // Only effects that were running before the restart are played again; the others wait with the
    // new seed in place.
    if (playing) ps->Play(false);
    world().log().Write(fmt::format("Seed Ref {}={:.0f}", i, randomSeedreference));
  }
}

void ParticleSameSeed::Bind(TypeBuilder<ParticleSameSeed>& t) {
  t.Base<Behaviour>()
      .Field("particleReference", &ParticleSameSeed::particleReference)
      .Field("particlInherit", &ParticleSameSeed::particlInherit)
      .State("randomSeedreference", &ParticleSameSeed::randomSeedreference);
}

void AddEffectTemplate::Start() {
  if (GameObject* effect = addEffect.get()) world().Instantiate(*effect, {0, 0, 0}, math::Identity());
}

void AddEffectTemplate::Bind(TypeBuilder<AddEffectTemplate>& t) {
  t.Base<Behaviour>().Required("addEffect", &AddEffectTemplate::addEffect);
}

}  // namespace gemar
