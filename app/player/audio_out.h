// The player's sound output: an SDL2 audio device (stereo floats) whose
// callback runs the mixer. The main thread changes the mixer only inside
// WithMixer, which holds the device's lock against the callback.
#pragma once

#include <SDL2/SDL_audio.h>

#include <functional>
#include <memory>
#include <string>

#include "app/player/mixer.h"

namespace gemar {

class AudioOut {
 public:
  // Opens the default output; when there is none, `ok()` is false, `error()`
  // says why and the mixer still runs silently (nothing else changes).
  AudioOut();
  ~AudioOut();
  AudioOut(const AudioOut&) = delete;

  bool ok() const { return device_ != 0; }
  const std::string& error() const { return error_; }
  void WithMixer(const std::function<void(Mixer&)>& fn);

 private:
  static void Callback(void* self, Uint8* stream, int len);
  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
  std::unique_ptr<Mixer> mixer_;
  std::string error_;
};

}  // namespace gemar
