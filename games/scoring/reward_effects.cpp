/*
 * Plays result-screen particle effects on request through the bound operations. PlayOne and
 * PlayTwo each add the shared ice effect to their own, PlayThree plays its effect alone, and
 * IceEffect plays just the ice.
 */
#include "games/scoring/reward_effects.h"

#include "platform/reflect/bind.h"

namespace gemar {

namespace {

// Skips an unset handle without a report, so a scene can fill in just the effects it wants.
void PlayIfSet(const Handle<ParticleSystem>& effect) {
  if (ParticleSystem* p = effect.get()) p->Play();
}

}  // namespace

void RewardEffects::PlayOne() {
  PlayIfSet(effectOne);
  PlayIfSet(iceEffect);
}

void RewardEffects::PlayTwo() {
  PlayIfSet(effectTwo);
  PlayIfSet(iceEffect);
}

void RewardEffects::PlayThree() { PlayIfSet(effectThree); }
void RewardEffects::IceEffect() { PlayIfSet(iceEffect); }

void RewardEffects::Bind(TypeBuilder<RewardEffects>& t) {
  t.Base<Behaviour>()
      .Field("effectOne", &RewardEffects::effectOne)
      .Field("effectTwo", &RewardEffects::effectTwo)
      .Field("effectThree", &RewardEffects::effectThree)
      .Field("iceEffect", &RewardEffects::iceEffect)
      .Op("PlayOne", &RewardEffects::PlayOne)
      .Op("PlayTwo", &RewardEffects::PlayTwo)
      .Op("PlayThree", &RewardEffects::PlayThree)
      .Op("IceEffect", &RewardEffects::IceEffect);
}

}  // namespace gemar
