/*
 * Turns changes in particle counts, and particle collisions, into sounds. The two counting
 * behaviours compare this frame's count with the one stored last frame, so they see only the net
 * change. ParticleSoundSystem hands that change to a Burst coroutine, which starts one OneShot per
 * particle; ParticleSoundManager plays a single source instead.
 */
#include "effects/particle_sounds.h"

#include <cstdlib>

#include "platform/audio/play_clip_at_point.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

void ParticleSoundSystem::Start() {
  particles_ = gameObject().GetComponent<ParticleSystem>();
  if (!particles_) world().log().Error("Missing ParticleSystem!", gameObject().Path());
}

void ParticleSoundSystem::Update() {
  // Without an effect the error was said at start; there is nothing to count.
  ParticleSystem* ps = particles_.get();
  if (!ps) return;
  int n = ps->particleCount();
  // From 10 to 13 particles gives 3 birth sounds. Two births and two deaths between updates leave
  // the count equal and make no sound.
  int amount = std::abs(_currentNumberOfParticles - n);
  if (DieSound && n < _currentNumberOfParticles) StartCoroutine(Burst(DieSound, amount));
  if (BornSound && n > _currentNumberOfParticles) StartCoroutine(Burst(BornSound, amount));
  _currentNumberOfParticles = n;
}

// Spreads the sounds 0.05 s apart instead of stacking them in one frame: four particles start
// theirs at about 0, 0.05, 0.1 and 0.15 s. Update does not wait for it, so bursts of successive
// frames can overlap.
Routine ParticleSoundSystem::Burst(ClipRef clip, int amount) {
  for (int i = 0; i < amount; ++i) {
    StartCoroutine(OneShot(clip));
    co_await WaitForSeconds(0.05f);
  }
}

Routine ParticleSoundSystem::OneShot(ClipRef clip) {
  co_await NextFrame{};
  // The position is read after the wait, so the sound comes from where the object is by then.
  PlayClipAtPoint(world(), clip, transform().position());
}

void ParticleSoundSystem::Bind(TypeBuilder<ParticleSoundSystem>& t) {
  t.Base<Behaviour>()
      .Field("BornSound", &ParticleSoundSystem::BornSound)
      .Field("DieSound", &ParticleSoundSystem::DieSound)
      .State("_currentNumberOfParticles", &ParticleSoundSystem::_currentNumberOfParticles);
}

void ParticleSoundManager::Start() {
  // An object without a parent leaves parent_ empty, and Update then does nothing.
  if (Transform* p = transform().parent()) parent_ = p->gameObject().GetComponent<ParticleSystem>();
}

void ParticleSoundManager::Update() {
  ParticleSystem* ps = parent_.get();
  if (!ps) return;
  int count = ps->particleCount();
  if (count < numberOfParticles)
    if (AudioSource* s = SoundEffect.get()) s->Play();
  numberOfParticles = count;
}

void ParticleSoundManager::Bind(TypeBuilder<ParticleSoundManager>& t) {
  t.Base<Behaviour>()
      .Field("SoundEffect", &ParticleSoundManager::SoundEffect)
      .State("numberOfParticles", &ParticleSoundManager::numberOfParticles);
}

void ParticleCollision::OnParticleCollision(GameObject&) {
  world().log().Warning("hit", gameObject().Path());
  // A source still sounding is left to finish, so a stream of hits does not keep restarting it.
  if (AudioSource* s = audioEffect.get(); s && !s->isPlaying()) s->Play();
}

void ParticleCollision::OnParticleTrigger() { world().log().Warning("hit", gameObject().Path()); }

void ParticleCollision::Bind(TypeBuilder<ParticleCollision>& t) {
  t.Base<Behaviour>().Field("audioEffect", &ParticleCollision::audioEffect);
}

}  // namespace gemar
