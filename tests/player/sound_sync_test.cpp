// The app's sound sources made heard: one voice per play (not restarted while
// it lasts, gone when the source stops), one per one-shot (heard once), the
// distance to the main camera lowering the gain, and WAV clips decoded to floats.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>

#include "app/player/sound_sync.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "tests/support/probe.h"
#include "tests/support/test_world.h"
#include "tests/support/wav.h"

namespace gemar::testing {
namespace {

namespace fs = std::filesystem;

// A folder of assets with audio/NAME.wav: 16-bit mono at 8000 Hz, every sample `value`.
class Assets {
 public:
  Assets() : dir_(fs::temp_directory_path() / ("gemar-player-audio-" + std::to_string(getpid()))) {
    fs::create_directories(dir_ / "audio");
  }
  ~Assets() { fs::remove_all(dir_); }
  std::string dir() const { return dir_.string(); }

  ClipRef Clip(const std::string& name, float seconds, int16_t value) {
    std::string rel = "audio/" + name + ".wav";
    std::string file = (dir_ / rel).string();
    WriteWav(file, seconds, value);
    std::string error;
    ClipRef clip = AudioClip::Load(file, rel, error);
    EXPECT_TRUE(clip) << error;
    return clip;
  }

 private:
  fs::path dir_;
};

struct Rig {
  Assets assets;
  TestWorld t{ProbeRegistry()};
  Mixer mixer{8000};
  SoundSync sync{assets.dir()};

  AudioSource* Source(const std::string& name, ClipRef clip) {
    GameObject* obj = t.Make(name);
    auto* s = t.Add<AudioSource>(obj);
    s->playOnAwake = false;
    s->clip = std::move(clip);
    return s;
  }
  void Frame() {
    t.Step();
    sync.Update(t.world, mixer);
  }
  float Level() {
    float out[2];
    mixer.Mix(out, 1);
    return out[0];
  }
};

TEST(SoundSync, DecodesAWavToFloats) {
  Assets assets;
  assets.Clip("half", 0.1f, 16384);
  std::string error;
  auto pcm = DecodeWav(assets.dir() + "/audio/half.wav", error);
  ASSERT_TRUE(pcm) << error;
  EXPECT_EQ(8000, pcm->rate);
  EXPECT_EQ(1, pcm->channels);
  EXPECT_EQ(800u, pcm->frames());
  EXPECT_NEAR(0.5f, pcm->samples[400], 1e-3);
  EXPECT_FALSE(DecodeWav(assets.dir() + "/audio/none.wav", error));
  EXPECT_NE(std::string::npos, error.find("none.wav")) << error;
}

TEST(SoundSync, OneVoicePerPlay) {
  Rig r;
  AudioSource* s = r.Source("Speaker", r.assets.Clip("tone", 1.0f, 8192));
  r.Frame();
  EXPECT_EQ(0u, r.mixer.voiceCount());
  s->Play();
  r.Frame();
  EXPECT_EQ(1u, r.mixer.voiceCount());
  r.Frame();
  r.Frame();
  EXPECT_EQ(1u, r.mixer.voiceCount()) << "a play that goes on is not started again";
  s->Play();  // a new play: the old voice goes, a new one starts
  r.Frame();
  EXPECT_EQ(1u, r.mixer.voiceCount());
  s->Stop();
  r.Frame();
  EXPECT_EQ(0u, r.mixer.voiceCount());
  s->Play();
  r.Frame();
  r.t.world.DestroyImmediate(&s->gameObject());
  r.Frame();
  EXPECT_EQ(0u, r.mixer.voiceCount());
}

TEST(SoundSync, VolumeAndDistanceFromTheMainCamera) {
  Rig r;
  GameObject* cam = r.t.Make("Camera");
  cam->tag = "MainCamera";
  r.t.Add<Camera>(cam);
  AudioSource* near = r.Source("Near", r.assets.Clip("near", 1.0f, 16384));
  near->volume = 0.5f;
  near->transform().SetPosition({0, 0, 0.5f});
  near->Play();
  r.Frame();
  EXPECT_NEAR(0.25f, r.Level(), 1e-3);
  near->Stop();
  AudioSource* far = r.Source("Far", r.assets.Clip("far", 1.0f, 16384));
  far->transform().SetPosition({0, 0, 4});
  far->Play();
  r.Frame();
  EXPECT_NEAR(0.125f, r.Level(), 1e-3);  // 0.5 at a quarter of the gain
  far->Stop();
  // A button's click sound sits on the canvas, far from the camera in pixels, and is heard in full.
  GameObject* canvas = r.t.Make("Canvas");
  r.t.Add<Canvas>(canvas);
  AudioSource* click = r.Source("Click", r.assets.Clip("click", 1.0f, 16384));
  click->gameObject().transform().SetParent(&canvas->transform(), false);
  click->transform().SetPosition({540, 960, 0});
  click->Play();
  r.Frame();
  EXPECT_NEAR(0.5f, r.Level(), 1e-3);
}

TEST(SoundSync, AOneShotIsHeardOnce) {
  Rig r;
  AudioSource* s = r.Source("Speaker", nullptr);
  ClipRef pop = r.assets.Clip("pop", 0.5f, 8192);
  // A behaviour plays the one-shot during a frame.
  auto* probe = r.t.Add<Probe>(&s->gameObject());
  int shots = 0;
  probe->on["Update"] = [&](Probe&) {
    if (shots++ == 0) s->PlayOneShot(pop, 0.5f);
  };
  r.Frame();
  ASSERT_EQ(1u, r.mixer.voiceCount());
  EXPECT_NEAR(0.125f, r.Level(), 1e-3);  // 0.25 at half volume
  r.Frame();
  EXPECT_EQ(1u, r.mixer.voiceCount()) << "heard once, not again in the next frame";
}

TEST(SoundSync, AnUnreadableClipIsReportedOnce) {
  Rig r;
  AudioSource* s = r.Source("Speaker", r.assets.Clip("gone", 1.0f, 100));
  std::filesystem::remove(r.assets.dir() + "/audio/gone.wav");
  s->Play();
  r.Frame();
  r.Frame();
  auto problems = r.sync.TakeProblems();
  ASSERT_EQ(1u, problems.size());
  EXPECT_NE(std::string::npos, problems[0].find("gone.wav"));
  EXPECT_EQ(0u, r.mixer.voiceCount());
}

}  // namespace
}  // namespace gemar::testing
