// Makes the app's sound sources heard: after each frame it looks at every
// source of the scene and keeps one mixer voice per play (started when a play
// begins, updated with volume, pitch, loop and the distance to the main camera,
// stopped when the source stops playing or goes), plus one voice per one-shot.
// Clips are decoded from their WAV files on first use and kept.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/player/mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/object.h"

namespace gemar {

class World;

// A WAV file as float samples at its own rate (one or two channels); nullptr
// with `error` set when SDL cannot read it.
std::shared_ptr<const PcmClip> DecodeWav(const std::string& file, std::string& error);

class SoundSync {
 public:
  explicit SoundSync(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

  // Call after each frame, with the mixer locked against the audio thread.
  void Update(World& world, Mixer& mixer);
  // Decoding problems, one line each, since the last call.
  std::vector<std::string> TakeProblems() { return std::move(problems_); }

 private:
  struct Playing {
    Handle<AudioSource> source;
    uint64_t serial = 0;
    int voice = 0;
  };
  std::shared_ptr<const PcmClip> Pcm(const AudioClip& clip);
  VoiceParams ParamsOf(const AudioSource& s, World& world, float volumeScale = 1) const;

  std::string assetsDir_;
  std::map<std::string, std::shared_ptr<const PcmClip>> clips_;  // by asset path; nullptr when unreadable
  std::vector<Playing> playing_;
  std::vector<std::string> problems_;
};

}  // namespace gemar
