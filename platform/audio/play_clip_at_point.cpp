#include "platform/audio/play_clip_at_point.h"

#include "platform/run/world.h"

namespace gemar {

AudioSource* PlayClipAtPoint(World& world, const AudioSource& like, Vec3 position) {
  if (!like.clip) return nullptr;
  GameObject* holder = world.CreateObject("One shot audio");
  holder->transform().SetPosition(position);
  auto* source = holder->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->clip = like.clip;
  source->volume = like.volume;
  source->pitch = like.pitch;
  source->Play();
  float length = like.pitch > 0 ? like.clip->length / like.pitch : like.clip->length;
  world.Destroy(holder, length);
  return source;
}

}  // namespace gemar
