/*
 * Plays the hover sound once per hover, using a flag that the caller re-arms by passing false.
 */
#include "solar/solar_sound_manager.h"

#include "platform/reflect/bind.h"
#include "solar/solar_checks.h"

namespace gemar {

void SolarSoundManager::PlayHoverEffectSound(bool firstTime) {
  if (!firstTime) {
    hoverEffectSoundAlreadyPlayed = false;
    return;
  }
  if (hoverEffectSoundAlreadyPlayed) return;
  AudioSource* source = _audioSource.get();
  // The flag is still false on this path, so a later call with true tries again and does not count
  // the sound as played.
  if (!source) return missing_.Report(*this, "_audioSource", "is missing: the object has no AudioSource");
  source->PlayOneShot(hoverEffectSound);
  // Further calls with true stay silent until a call with false.
  hoverEffectSoundAlreadyPlayed = true;
}

void SolarSoundManager::Bind(TypeBuilder<SolarSoundManager>& t) {
  t.Base<Behaviour>()
      .Required("hoverEffectSound", &SolarSoundManager::hoverEffectSound)
      .State("hoverEffectSoundAlreadyPlayed", &SolarSoundManager::hoverEffectSoundAlreadyPlayed)
      .State("_audioSource", &SolarSoundManager::_audioSource)
      .Op("PlayHoverEffectSound", &SolarSoundManager::PlayHoverEffectSound)
      .Check(CheckSingleInScene<SolarSoundManager>);
}

}  // namespace gemar
