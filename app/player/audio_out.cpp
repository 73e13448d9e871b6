#include "app/player/audio_out.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace gemar {

namespace {

// The sound libraries under SDL (ALSA's above all) write their own complaints
// to stderr when there is no device; the player says it once, in its words.
// Standard error points at /dev/null while one of this lives.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

AudioOut::AudioOut() {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = std::string("no sound: ") + SDL_GetError();
    mixer_ = std::make_unique<Mixer>(48000);
    return;
  }
  subsystem_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioOut::Callback;
  want.userdata = this;
  // The mixer is made for the rate the device gives before the callback can run.
  mixer_ = std::make_unique<Mixer>(want.freq);
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    error_ = std::string("no sound: ") + SDL_GetError();
    return;
  }
  mixer_ = std::make_unique<Mixer>(have.freq);
  SDL_PauseAudioDevice(device_, 0);
}

AudioOut::~AudioOut() {
  QuietStderr quiet;
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOut::WithMixer(const std::function<void(Mixer&)>& fn) {
  if (device_) SDL_LockAudioDevice(device_);
  fn(*mixer_);
  if (device_) SDL_UnlockAudioDevice(device_);
}

void AudioOut::Callback(void* self, Uint8* stream, int len) {
  auto* out = static_cast<AudioOut*>(self);
  out->mixer_->Mix(reinterpret_cast<float*>(stream), static_cast<size_t>(len) / (2 * sizeof(float)));
}

}  // namespace gemar
