/*
 * Mixes voices into stereo by stepping each through its clip at a fractional position. Start gives
 * out an id, by which Set, Stop and Playing find the voice; Mix zeroes the buffer, has MixVoice
 * add each voice and drops those that ended. Nothing here locks, so callers on several threads
 * must take turns.
 */
#include "app/player/mixer.h"

#include <algorithm>
#include <cmath>

namespace gemar {

float DistanceGain(float distance, float reference) {
  // The negated test also gives a NaN distance full gain. Distance 4 with reference 1 gives 0.25.
  if (!(distance > reference) || reference <= 0) return 1;
  return reference / distance;
}

int Mixer::Start(std::shared_ptr<const PcmClip> clip, VoiceParams params) {
  int id = nextId_++;
  // An unplayable clip still uses up an id but adds no voice, so MixVoice can count on at least
  // one frame.
  if (clip && clip->frames() > 0 && clip->rate > 0) {
    double at = std::max(0.0, static_cast<double>(params.startAt) * clip->rate);
    voices_.push_back({id, std::move(clip), params, at});
  }
  return id;
}

void Mixer::Set(int id, VoiceParams params) {
  for (auto& v : voices_)
    if (v.id == id) v.params = params;
}

void Mixer::Stop(int id) {
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

bool Mixer::Playing(int id) const {
  return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
}

void Mixer::Mix(float* out, size_t frames) {
  std::fill(out, out + frames * 2, 0.0f);
  std::erase_if(voices_, [&](Voice& v) { return !MixVoice(v, out, frames); });
  for (size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

bool Mixer::MixVoice(Voice& v, float* out, size_t frames) {
  const PcmClip& c = *v.clip;
  const size_t n = c.frames();
  const float amp = std::max(0.0f, v.params.volume) * std::max(0.0f, v.params.gain);
  // A pitch of 0 or less (or not a number) holds the voice where it is, silent,
  // as a stopped tape; one too large to step through the clip ends it.
  if (!(v.params.pitch > 0)) return true;
  // Clip frames per output frame: 44100 Hz into 48000 at pitch 1 steps 0.91875.
  const double step = static_cast<double>(v.params.pitch) * c.rate / rate_;
  if (!std::isfinite(step) || step >= static_cast<double>(n)) return false;
  auto sample = [&](size_t frame, int channel) {
    return c.samples[frame * static_cast<size_t>(c.channels) + static_cast<size_t>(std::min(channel, c.channels - 1))];
  };
  for (size_t i = 0; i < frames; ++i) {
    if (v.position >= static_cast<double>(n)) {
      if (!v.params.loop) return false;
      // Keeps the overshoot, so loops do not drift: 10.5 in a 10-frame clip becomes 0.5.
      v.position = std::fmod(v.position, static_cast<double>(n));
    }
    size_t a = static_cast<size_t>(v.position);
    size_t b = a + 1 < n ? a + 1 : (v.params.loop ? 0 : a);
    float t = static_cast<float>(v.position - static_cast<double>(a));
    for (int ch = 0; ch < 2; ++ch) {
      float s = sample(a, ch) + (sample(b, ch) - sample(a, ch)) * t;
      out[i * 2 + static_cast<size_t>(ch)] += s * amp;
    }
    v.position += step;
  }
  if (v.position >= static_cast<double>(n) && !v.params.loop) return false;
  return true;
}

}  // namespace gemar
