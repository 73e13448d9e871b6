/*
 * Enters the effect behaviours in a type registry, each under a string equal to its class name.
 */
#include "effects/register.h"

#include "effects/motion_effects.h"
#include "effects/particle_effects.h"
#include "effects/particle_sounds.h"
#include "effects/projector_material_changer.h"
#include "effects/sound_effects.h"
#include "platform/reflect/bind.h"

namespace gemar {

// A new effect behaviour needs a line here and its header included above. The name is a separate
// string, not derived from the type argument, so renaming a class leaves its registered name
// unchanged until the string is edited as well.
void RegisterEffects(TypeRegistry& registry) {
  registry.Add<ParticleSoundSystem>("ParticleSoundSystem");
  registry.Add<ParticleSoundManager>("ParticleSoundManager");
  registry.Add<ParticleCollision>("ParticleCollision");
  registry.Add<ParticleController>("ParticleController");
  registry.Add<ParticleOnActivate>("ParticleOnActivate");
  registry.Add<ParticleSameSeed>("ParticleSameSeed");
  registry.Add<PitchBySpeed>("PitchBySpeed");
  registry.Add<PlayRandomAudioClip>("PlayRandomAudioClip");
  registry.Add<SoundOnActivate>("SoundOnActivate");
  registry.Add<AddEffectTemplate>("AddEffectTemplate");
  registry.Add<ProjectorMaterialChanger>("ProjectorMaterialChanger");
  registry.Add<ColliderTurnOff>("ColliderTurnOff");
  registry.Add<TrWind>("TrWind");
  registry.Add<ObjectRandomRotationStart>("ObjectRandomRotationStart");
  registry.Add<TargetFollow>("TargetFollow");
  registry.Add<Unparent>("Unparent");
  registry.Add<Spinner>("Spinner");
  registry.Add<LookAt>("LookAt");
  registry.Add<ButtoClickReset>("ButtoClickReset");
}

}  // namespace gemar
