#include "platform/audio/audio_source.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& fullPath, const std::string& relative,
                                                 std::string& error) {
  static std::map<std::string, std::shared_ptr<const AudioClip>> cache;
  if (auto it = cache.find(fullPath); it != cache.end()) return it->second;
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(fullPath.c_str(), &spec, &buffer, &bytes)) {
    error = std::string("not a readable WAV file: ") + SDL_GetError();
    return nullptr;
  }
  SDL_FreeWAV(buffer);
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::filesystem::path(relative).stem().string();
  clip->path = relative;
  int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
  clip->length = frameBytes > 0 && spec.freq > 0 ? static_cast<float>(bytes) / frameBytes / spec.freq : 0;
  cache[fullPath] = clip;
  return clip;
}

bool Codec<ClipRef>::Read(const YAML::Node& n, ClipRef& v, LoadContext& ctx) {
  if (n.IsNull()) {
    v = nullptr;
    return true;
  }
  std::string rel;
  if (!n.IsMap() || !n["asset"] || !Codec<std::string>::Read(n["asset"], rel, ctx)) {
    ctx.Error(n, "expected {asset: \"audio/name.wav\"}");
    return false;
  }
  std::string full = ctx.Asset(n["asset"], rel);
  if (full.empty()) return false;
  std::string error;
  v = AudioClip::Load(full, rel, error);
  if (!v) ctx.Error(n["asset"], error);
  return v != nullptr;
}

// A source that is off or on an inactive object cannot be heard: it says so in
// the log instead of tracing a sound that nobody hears.
bool AudioSource::CanPlay() {
  if (isActiveAndEnabled()) return true;
  world().log().Format("AudioSource on \"{}\": cannot play a disabled audio source", gameObject().Path());
  return false;
}

void AudioSource::Begin(const ClipRef& c) {
  if (!c || !CanPlay()) return;
  // A set position is used by this start only; the clip's time runs at the pitch.
  float skip = c == clip ? startOffset_ : 0;
  startOffset_ = 0;
  startedAt_ = world().time().time - (pitch > 0 ? skip / pitch : 0);
  begun_ = true;
  delayedUntil_ = -1;
  ++playSerial_;
  world().trace().Add("sound", {{"object", gameObject().Path()}, {"clip", c->name}});
}

void AudioSource::Play() { Begin(clip); }

void AudioSource::PlayDelayed(float delay) {
  begun_ = false;
  delayedUntil_ = world().time().time + std::max(0.0f, delay);
}

void AudioSource::PlayOneShot(const ClipRef& other, float volumeScale) {
  if (!other || !CanPlay()) return;
  world().trace().Add("sound", {{"object", gameObject().Path()}, {"clip", other->name}});
  // Only the current frame's one-shots are kept: a front end reads them after
  // each frame, and a headless run keeps no more than one frame's worth.
  int64_t frame = world().time().frameCount;
  if (frame != oneShotFrame_) {
    oneShots_.clear();
    oneShotFrame_ = frame;
  }
  oneShots_.push_back({other, volumeScale});
}

std::vector<AudioSource::OneShot> AudioSource::OneShotsThisFrame() const {
  return oneShotFrame_ == world().time().frameCount ? oneShots_ : std::vector<OneShot>{};
}

void AudioSource::Stop() {
  begun_ = false;
  delayedUntil_ = -1;
}

bool AudioSource::isPlaying() const {
  if (!begun_ || !clip || !isActiveAndEnabled()) return false;
  if (loop) return true;
  double length = pitch > 0 ? clip->length / pitch : 0;
  return world().time().time - startedAt_ < length;
}

float AudioSource::time() const {
  if (!isPlaying()) return startOffset_;
  float t = static_cast<float>(world().time().time - startedAt_) * pitch;
  return loop && clip && clip->length > 0 ? std::fmod(t, clip->length) : t;
}

void AudioSource::SetTime(float seconds) {
  float length = clip ? clip->length : 0;
  seconds = std::clamp(seconds, 0.0f, length);
  if (isPlaying()) startedAt_ = world().time().time - (pitch > 0 ? seconds / pitch : 0);
  else startOffset_ = seconds;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

// Switching a source off stops it; switching it on again plays only when
// playOnAwake says so.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
  if (delayedUntil_ >= 0 && world().time().time + 1e-9 >= delayedUntil_) Begin(clip);
}

void AudioSource::Bind(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Property("time", &AudioSource::time, &AudioSource::SetTime)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop);
}

}  // namespace gemar
