/*
 * Plays the chest's sounds on request and books the timed removal of an object. Opening and
 * closing share the CrackSeal source, so setting that one field serves both.
 */
#include "games/water/chest_sound_events.h"

#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

namespace {
// An unset source is passed over without a report, so a chest may have just one of its sounds.
void PlayIfSet(const Handle<AudioSource>& source) {
  if (AudioSource* s = source.get()) s->Play();
}
}  // namespace

void ChestSoundEvents::CrackOpen() { PlayIfSet(CrackSeal); }
void ChestSoundEvents::CrackClosed() { PlayIfSet(CrackSeal); }
void ChestSoundEvents::Creak() { PlayIfSet(CreakSound); }

void ChestSoundEvents::Bind(TypeBuilder<ChestSoundEvents>& t) {
  t.Base<Behaviour>()
      .Field("CrackSeal", &ChestSoundEvents::CrackSeal)
      .Field("CreakSound", &ChestSoundEvents::CreakSound)
      .Op("CrackOpen", &ChestSoundEvents::CrackOpen)
      .Op("CrackClosed", &ChestSoundEvents::CrackClosed)
      .Op("Creak", &ChestSoundEvents::Creak);
}

// Removes the whole object, not just this component; timeDelay is 0 unless the scene sets it.
void DestroyByTime::Start() { world().Destroy(&gameObject(), timeDelay); }

void DestroyByTime::Bind(TypeBuilder<DestroyByTime>& t) { t.Base<Behaviour>().Field("timeDelay", &DestroyByTime::timeDelay); }

}  // namespace gemar
