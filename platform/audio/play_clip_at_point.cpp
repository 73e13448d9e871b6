/*
 * Both overloads feed one helper that builds a holder object, starts its source and schedules the
 * holder's removal.
 */
#include "platform/audio/play_clip_at_point.h"

#include "platform/run/world.h"

namespace gemar {

namespace {

AudioSource* Play(World& world, const ClipRef& clip, float volume, float pitch, Vec3 position) {
  if (!clip) return nullptr;
  GameObject* holder = world.CreateObject("One shot audio");
  holder->transform().SetPosition(position);
  auto* source = holder->AddComponent<AudioSource>();
  // The default is true, and an OnEnable running after this point would start the clip again.
  source->playOnAwake = false;
  source->clip = clip;
  source->volume = volume;
  source->pitch = pitch;
  source->Play();
  // A 3-second clip at pitch 2 is removed after 1.5 seconds.
  world.Destroy(holder, pitch > 0 ? clip->length / pitch : clip->length);
  return source;
}

}  // namespace

AudioSource* PlayClipAtPoint(World& world, const AudioSource& like, Vec3 position) {
  return Play(world, like.clip, like.volume, like.pitch, position);
}

AudioSource* PlayClipAtPoint(World& world, const ClipRef& clip, Vec3 position, float volume) {
  return Play(world, clip, volume, 1, position);
}

}  // namespace gemar
