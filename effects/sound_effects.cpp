/*
 * Drives audio sources from an object's speed, start or activation. PitchBySpeed keeps a handle to
 * the body from Start and rewrites the pitch on each update, while the other two act once per
 * event and look up their source at that moment.
 */
#include "effects/sound_effects.h"

#include "platform/core/random.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

void PitchBySpeed::Start() { body_ = gameObject().GetComponent<Rigidbody>(); }

void PitchBySpeed::Update() {
  Rigidbody* body = body_.get();
  AudioSource* sound = targetSound.get();
  if (!body || !sound) {
    // Reported once only; while either part is missing the pitch is left as it was.
    if (!warned_)
      world().log().Warning(std::string("PitchBySpeed: ") + (body ? "targetSound is not set" : "no Rigidbody on this object"),
                            gameObject().Path());
    warned_ = true;
    return;
  }
  // The dot product gives the squared speed, so pitch climbs faster than speed does: with
  // pitchStart 1 and pitchMultiplyer 0.01, a speed of 3 gives 1.09 and a speed of 6 gives 1.36.
  float speed2 = glm::dot(body->velocity, body->velocity);
  sound->pitch = pitchStart + pitchMultiplyer * speed2;
}

void PitchBySpeed::Bind(TypeBuilder<PitchBySpeed>& t) {
  t.Base<Behaviour>()
      .Required("targetSound", &PitchBySpeed::targetSound)
      .Field("pitchStart", &PitchBySpeed::pitchStart)
      .Field("pitchMultiplyer", &PitchBySpeed::pitchMultiplyer)
      .Check([](const PitchBySpeed& p, CheckContext& ctx) {
        if (!p.gameObject().GetComponent<Rigidbody>()) ctx.Problem(p, "no Rigidbody on this object for its speed");
      });
}

void PlayRandomAudioClip::Start() {
  AudioSource* source = gameObject().GetComponent<AudioSource>();
  if (!source || audioClips.empty()) {
    world().log().Warning(std::string("PlayRandomAudioClip: ") + (source ? "audioClips is empty" : "no AudioSource on this object"),
                          gameObject().Path());
    return;
  }
  // The integer range leaves out its upper end, so three clips give an index from 0 to 2. The
  // empty list has to be turned away above, as it has no valid index.
  source->clip = audioClips[Random::Range(0, static_cast<int>(audioClips.size()))];
  source->pitch = Random::Range(0.9f, 1.1f);
  source->Play();
}

void PlayRandomAudioClip::Bind(TypeBuilder<PlayRandomAudioClip>& t) {
  t.Base<Behaviour>()
      .Field("audioClips", &PlayRandomAudioClip::audioClips)
      .Check([](const PlayRandomAudioClip& p, CheckContext& ctx) {
        if (p.audioClips.empty()) ctx.Problem(p, "audioClips is empty");
      });
}

void SoundOnActivate::OnEnable() {
  if (AudioSource* s = gameObject().GetComponent<AudioSource>()) s->Play();
}

void SoundOnActivate::Bind(TypeBuilder<SoundOnActivate>& t) { t.Base<Behaviour>(); }

}  // namespace gemar
