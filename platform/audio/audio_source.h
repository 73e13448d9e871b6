// Sound: clips are WAV files under assets/audio/ (SDL2 reads them, so a clip
// knows its length); a source plays one clip with volume, pitch and loop, on
// activation when playOnAwake is set. Every play goes into the trace (kind
// `sound`), and isPlaying follows the clip's length divided by the pitch.
// `time` is the playing position in the clip: set while stopped it is where
// the next start begins (later starts begin at 0 again).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/reflect/codec.h"
#include "platform/scene/component.h"

namespace gemar {

struct AudioClip {
  std::string name;  // the file name without folder and extension
  std::string path;  // relative to assets/
  float length = 0;  // seconds
  // Loads (and caches) a clip; nullptr with `error` set when the file is not a readable WAV.
  static std::shared_ptr<const AudioClip> Load(const std::string& fullPath, const std::string& relative,
                                               std::string& error);
};
using ClipRef = std::shared_ptr<const AudioClip>;

// In a scene: {asset: "audio/pop.wav"}.
template <>
struct Codec<ClipRef> : PlainCodec<ClipRef> {
  static bool Read(const YAML::Node& n, ClipRef& v, LoadContext& ctx);
  static YAML::Node Write(const ClipRef& v) { return v ? YAML::Node(v->path) : YAML::Node(YAML::NodeType::Null); }
  static bool IsSet(const ClipRef& v) { return v != nullptr; }
};

class AudioSource : public Component {
 public:
  ClipRef clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = true;

  void Play();
  void PlayDelayed(float delay);
  void PlayOneShot(const ClipRef& other, float volumeScale = 1);
  void Stop();
  bool isPlaying() const;
  // The playing position in seconds of the clip.
  float time() const;
  void SetTime(float seconds);

  // For a front end that makes the sound heard (the player): a number that
  // changes with every play of `clip` that begins, and the one-shots begun in
  // the current frame.
  uint64_t playSerial() const { return playSerial_; }
  struct OneShot {
    ClipRef clip;
    float volumeScale = 1;
  };
  std::vector<OneShot> OneShotsThisFrame() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  static void Bind(TypeBuilder<AudioSource>& t);

 private:
  void Begin(const ClipRef& c);
  bool CanPlay();
  double startedAt_ = 0;    // game time the clip's start was (earlier than the play when it began part-way)
  bool begun_ = false;      // a play began and was not stopped
  double delayedUntil_ = -1;
  float startOffset_ = 0;   // clip seconds the next start skips
  uint64_t playSerial_ = 0;
  std::vector<OneShot> oneShots_;  // begun in frame oneShotFrame_ only
  int64_t oneShotFrame_ = -1;
};

}  // namespace gemar
