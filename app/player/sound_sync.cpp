#include "app/player/sound_sync.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/render/camera.h"
#include "platform/run/world.h"
#include "platform/ui/canvas.h"

namespace gemar {

std::shared_ptr<const PcmClip> DecodeWav(const std::string& file, std::string& error) {
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &bytes)) {
    error = file + ": not a readable WAV file: " + SDL_GetError();
    return nullptr;
  }
  int channels = std::min<int>(spec.channels, 2);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, channels, spec.freq) < 0) {
    error = file + ": cannot convert its samples: " + SDL_GetError();
    SDL_FreeWAV(buffer);
    return nullptr;
  }
  std::vector<Uint8> work(static_cast<size_t>(bytes) * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(work.data(), buffer, bytes);
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = file + ": cannot convert its samples: " + SDL_GetError();
    return nullptr;
  }
  size_t outBytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes;
  auto pcm = std::make_shared<PcmClip>();
  pcm->rate = spec.freq;
  pcm->channels = channels;
  pcm->samples.resize(outBytes / sizeof(float));
  std::memcpy(pcm->samples.data(), work.data(), pcm->samples.size() * sizeof(float));
  return pcm;
}

std::shared_ptr<const PcmClip> SoundSync::Pcm(const AudioClip& clip) {
  auto it = clips_.find(clip.path);
  if (it != clips_.end()) return it->second;
  std::string error;
  auto pcm = DecodeWav(assetsDir_ + "/" + clip.path, error);
  if (!pcm) problems_.push_back(error);
  clips_[clip.path] = pcm;
  return pcm;
}

VoiceParams SoundSync::ParamsOf(const AudioSource& s, World& world, float volumeScale) const {
  VoiceParams p;
  p.volume = s.volume * volumeScale;
  p.pitch = s.pitch;
  p.loop = s.loop;
  // Sounds of the screen's interface are not in the scene's space: heard as they are.
  if (s.gameObject().GetComponentInParent<Canvas>()) return p;
  if (Camera* cam = Camera::drawing(world))
    p.gain = DistanceGain(glm::length(s.transform().position() - cam->transform().position()));
  return p;
}

void SoundSync::Update(World& world, Mixer& mixer) {
  // Plays that ended, sources that stopped, restarted or went. A play whose
  // voice ran out first (the app's clock runs slower than the sound) stays
  // listed, so that it is not heard a second time.
  std::erase_if(playing_, [&](const Playing& p) {
    AudioSource* s = p.source.get();
    bool on = s && s->isPlaying() && s->playSerial() == p.serial;
    if (!on) mixer.Stop(p.voice);
    return !on;
  });
  for (AudioSource* s : world.FindObjectsOfType<AudioSource>()) {
    for (const auto& shot : s->OneShotsThisFrame())
      if (auto pcm = Pcm(*shot.clip)) {
        VoiceParams p = ParamsOf(*s, world, shot.volumeScale);
        p.loop = false;
        mixer.Start(pcm, p);
      }
    if (!s->isPlaying() || !s->clip) continue;
    auto it = std::find_if(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.source == s; });
    if (it != playing_.end()) {
      mixer.Set(it->voice, ParamsOf(*s, world));
      continue;
    }
    if (auto pcm = Pcm(*s->clip)) {
      VoiceParams p = ParamsOf(*s, world);
      p.startAt = s->time();  // a play that began at a set position is heard from there
      playing_.push_back({Handle<AudioSource>(s), s->playSerial(), mixer.Start(pcm, p)});
    }
  }
}

}  // namespace gemar
