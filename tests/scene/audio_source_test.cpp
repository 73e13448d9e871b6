// Sound sources: every play goes into the trace, and isPlaying follows the
// clip's length divided by the pitch. Clips are small WAV files written here.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>

#include "platform/audio/audio_source.h"
#include "tests/support/test_world.h"
#include "tests/support/wav.h"

namespace gemar::testing {
namespace {

namespace fs = std::filesystem;

// A silent 16-bit mono PCM file of `seconds` at 8000 Hz. Clips are cached by
// path, so every file gets a name of its own.
std::string WriteClipFile(float seconds) {
  // The process id in the directory keeps test processes that run side by side apart; the counter
  // does the same for the clips within one process.
  static int serial = 0;
  fs::path dir = fs::temp_directory_path() / ("gemar-audio-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path file = dir / ("clip" + std::to_string(++serial) + ".wav");
  WriteWav(file.string(), seconds);
  return file.string();
}

// The sound is read from a fresh temporary file, while `name` is the path the clip goes by. Its
// own name comes from that path: "audio/beep.wav" gives "beep".
ClipRef Clip(float seconds, const std::string& name = "audio/beep.wav") {
  std::string error;
  ClipRef clip = AudioClip::Load(WriteClipFile(seconds), name, error);
  EXPECT_TRUE(clip) << error;
  return clip;
}

AudioSource* Source(TestWorld& t, const std::string& name, ClipRef clip, bool playOnAwake = false) {
  GameObject* obj = t.Make(name);
  // The object stays inactive while the fields are set, so that activation finds the clip and
  // playOnAwake in place.
  obj->SetActive(false);
  auto* s = t.Add<AudioSource>(obj);
  s->clip = std::move(clip);
  s->playOnAwake = playOnAwake;
  obj->SetActive(true);
  return s;
}

TEST(AudioSourcePlay, ClipReadsItsLengthAndName) {
  ClipRef clip = Clip(1.5f, "audio/pop.wav");
  ASSERT_TRUE(clip);
  EXPECT_NEAR(1.5f, clip->length, 1e-4);
  EXPECT_EQ("pop", clip->name);
  EXPECT_EQ("audio/pop.wav", clip->path);

  fs::path junk = fs::temp_directory_path() / ("gemar-not-a-wav-" + std::to_string(getpid()) + ".wav");
  // The temporary stream is closed at the end of this statement, so the text is on disk before
  // Load reads it.
  std::ofstream(junk) << "not sound";
  std::string error;
  EXPECT_FALSE(AudioClip::Load(junk.string(), "audio/junk.wav", error));
  EXPECT_NE(std::string::npos, error.find("not a readable WAV file")) << error;
}

TEST(AudioSourcePlay, IsPlayingFollowsLengthOverPitch) {
  struct Case {
    float pitch;
    bool loop;
    int quartersPlaying;  // frames of 0.25 s after Play during which isPlaying holds
  } cases[] = {{1, false, 3}, {2, false, 1}, {0.5f, false, 7}, {1, true, 40}};
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch << (c.loop ? " looping" : ""));
    TestWorld t;
    AudioSource* s = Source(t, "Speaker", Clip(1.0f));
    s->pitch = c.pitch;
    s->loop = c.loop;
    EXPECT_FALSE(s->isPlaying());
    // The clip lasts 1 s. At pitch 1 it still plays after 0.25, 0.5 and 0.75 s and has ended at
    // 1.0, which makes 3 frames. Pitch 2 shortens it to 0.5 s, so 1 frame; pitch 0.5 stretches it
    // to 2 s, so 7. A looping source plays through all 40.
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    int playing = 0;
    for (int i = 0; i < 40; ++i) {
      t.Step(1, 0.25f);
      playing += s->isPlaying();
    }
    EXPECT_EQ(c.quartersPlaying, playing);
  }
}

TEST(AudioSourcePlay, EveryPlayIsTraced) {
  TestWorld t;
  ClipRef beep = Clip(1.0f);
  ClipRef pop = Clip(0.2f, "audio/pop.wav");
  AudioSource* s = Source(t, "Speaker", beep);
  EXPECT_EQ(0, t.Count("sound")) << "not played on activation";
  s->Play();
  s->Play();
  s->PlayOneShot(pop);
  // A delayed play is traced when it falls due, not when it is asked for, so the count stays at 3
  // until 0.5 s have passed.
  s->PlayDelayed(0.5f);
  EXPECT_EQ(3, t.Count("sound"));
  t.Wait(0.6f);
  EXPECT_EQ(4, t.Count("sound")) << "the delayed play, once due";
  // Another second shows that the delayed play happens only once.
  t.Wait(1);
  EXPECT_EQ(4, t.Count("sound"));
  EXPECT_EQ((std::vector<std::string>{"beep", "beep", "pop", "beep"}), t.Texts("sound", "clip"));
  EXPECT_EQ("Speaker", t.Texts("sound", "object")[0]);

  AudioSource* awake = Source(t, "Greeter", beep, true);
  EXPECT_EQ(5, t.Count("sound")) << "played on activation";
  EXPECT_TRUE(awake->isPlaying());
  AudioSource* silent = Source(t, "Silent", nullptr, true);
  silent->Play();
  EXPECT_EQ(5, t.Count("sound")) << "no clip, no sound";
  EXPECT_FALSE(silent->isPlaying());
}

TEST(AudioSourcePlay, StopAndDeactivationEndThePlay) {
  TestWorld t;
  AudioSource* s = Source(t, "Speaker", Clip(1.0f));
  // A looping sound does not end by itself, so each isPlaying() that turns false below comes from
  // the stop or the deactivation.
  s->loop = true;
  s->Play();
  s->Stop();
  EXPECT_FALSE(s->isPlaying());

  s->Play();
  s->gameObject().SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->gameObject().SetActive(true);
  EXPECT_FALSE(s->isPlaying()) << "switching the object back on does not resume a sound it stopped";
  s->Play();
  s->SetEnabled(false);
  s->SetEnabled(true);
  EXPECT_FALSE(s->isPlaying());
  // One entry for each of the three calls to Play; switching the object or the component back on
  // adds none.
  EXPECT_EQ(3, t.Count("sound"));

  s->PlayDelayed(0.5f);
  s->gameObject().SetActive(false);
  s->gameObject().SetActive(true);
  // Waits past the 0.5 s at which the delayed play would have been due.
  t.Wait(1);
  EXPECT_EQ(3, t.Count("sound")) << "a pending delayed play ends with the deactivation too";
}

}  // namespace
}  // namespace gemar::testing
