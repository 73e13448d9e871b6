// The player's sound mixer: voices play PCM clips into an interleaved stereo
// float buffer at the output rate, each with volume, pitch (played faster and
// higher, by resampling), loop and a gain for distance. Pure arithmetic with no
// device, so that the audio callback and the tests drive it the same way.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace gemar {

// Decoded samples: interleaved floats in -1…1, one or two channels.
struct PcmClip {
  int rate = 48000;
  int channels = 1;
  std::vector<float> samples;
  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

struct VoiceParams {
  float volume = 1;
  float pitch = 1;
  float gain = 1;  // distance attenuation
  bool loop = false;
  float startAt = 0;  // seconds into the clip where a voice begins (read by Start only)
};

// Gain for a source `distance` metres from the listener: full up to
// `reference` metres, then falling as reference / distance.
float DistanceGain(float distance, float reference = 1.0f);

class Mixer {
 public:
  explicit Mixer(int outputRate) : rate_(outputRate) {}

  // Starts a voice at `params.startAt` seconds of the clip; returns its id (never 0).
  int Start(std::shared_ptr<const PcmClip> clip, VoiceParams params);
  void Set(int id, VoiceParams params);
  void Stop(int id);
  void StopAll() { voices_.clear(); }
  bool Playing(int id) const;
  size_t voiceCount() const { return voices_.size(); }

  // Writes `frames` stereo frames (2 floats each), every voice added and the
  // sum clipped to -1…1; voices that reach their clip's end stop.
  void Mix(float* out, size_t frames);

 private:
  struct Voice {
    int id;
    std::shared_ptr<const PcmClip> clip;
    VoiceParams params;
    double position = 0;  // in clip frames
  };
  // Adds one voice; false when it ended.
  bool MixVoice(Voice& v, float* out, size_t frames);

  int rate_;
  int nextId_ = 1;
  std::vector<Voice> voices_;
};

}  // namespace gemar
