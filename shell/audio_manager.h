// The named sound catalogue of a scene: AudioManager holds a list of Sound
// entries; when it is created each entry gets its own sound source on the
// manager's object and starts after its own delay, and Play(name) starts the
// first entry of that name again (a button passes the name as its argument).
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"

namespace gemar {

// One catalogue entry. In a scene: {name: "Roar", clip: {asset: "audio/roar.wav"},
// volume: 1, pitch: 1, loop: false, playOnActivate: false, startDelay: 0, jumpTo: 0}.
struct Sound {
  ClipRef clip;
  float volume = 1;
  float pitch = 1;
  std::string name;
  bool loop = false;
  bool playOnActivate = false;
  float startDelay = 0;
  float jumpTo = 0;
  Handle<AudioSource> source;  // made by the manager
};

template <>
struct Codec<Sound> {
  static bool Read(const YAML::Node& n, Sound& v, LoadContext& ctx);
  static YAML::Node Write(const Sound& v);
  static void Copy(Sound& dst, const Sound& src, const Remap&) {
    Handle<AudioSource> keep = dst.source;
    dst = src;
    dst.source = keep;  // a copy makes its own sources when it wakes
  }
  static bool IsSet(const Sound&) { return true; }
};

class AudioManager : public Behaviour {
 public:
  std::vector<Sound> sounds;

  void Play(std::string name);

  static void Bind(TypeBuilder<AudioManager>& t);

 protected:
  void Awake() override;
};

}  // namespace gemar
