// The named sound catalogue: delayed first starts, play by name, positions.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/audio_manager.h"
#include "tests/support/test_world.h"
#include "tests/support/wav.h"

namespace gemar::testing {
namespace {

// Tests the AudioManager with real WAV files of one and two seconds, written to a temporary
// directory by SetUp. Make builds a manager from a list of sounds, and the tests then step the
// world and read either the sources or the "sound" events in its trace. Heard turns those events
// into pairs of clip name and time, so starts are checked by what was played and when.
class SoundCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time from writing to the same
    // files.
    dir = std::filesystem::temp_directory_path() / ("gemar_audio_manager-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    WriteWav((dir / "one.wav").string(), 1.0f);
    WriteWav((dir / "two.wav").string(), 2.0f);
  }
  ClipRef Clip(const std::string& name) {
    std::string error;
    auto c = AudioClip::Load((dir / name).string(), "audio/" + name, error);
    EXPECT_TRUE(c) << error;
    return c;
  }
  AudioManager* Make(std::vector<Sound> sounds) {
    GameObject* obj = t.Make("Sounds");
    // Kept inactive while the list is filled in, so that the manager finds its sounds when
    // activation creates it.
    obj->SetActive(false);
    auto* m = t.Add<AudioManager>(obj);
    m->sounds = std::move(sounds);
    obj->SetActive(true);  // created now: the sources are made before any start step
    return m;
  }
  // Times at which each clip was heard.
  std::vector<std::pair<std::string, double>> Heard() {
    std::vector<std::pair<std::string, double>> out;
    for (auto& e : t.world.trace().events())
      if (e.kind == "sound") out.push_back({e.Get("clip"), e.time});
    return out;
  }
  std::filesystem::path dir;
  TestWorld t;
};

TEST_F(SoundCatalogue, EachEntryStartsAfterItsOwnDelay) {
  struct Case {
    float delay;
    double heardAt;
  } cases[] = {{0, 0}, {1, 1}, {2.5f, 2.5}};
  std::vector<Sound> sounds;
  // The seventh value is the delay under test; the zero after it is the start position within the
  // clip.
  for (auto& c : cases) sounds.push_back({Clip("one.wav"), 1, 1, "s" + std::to_string(c.delay), false, false, c.delay, 0, {}});
  AudioManager* m = Make(sounds);
  t.Wait(3);
  auto heard = Heard();
  ASSERT_EQ(3u, heard.size());
  // Allows one and a half frames at 60 a second, since a start can only fall on a frame.
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(cases[i].heardAt, heard[i].second, 1.5 / 60) << i;
  ASSERT_EQ(3, static_cast<int>(t.world.Find("Sounds")->GetComponents<AudioSource>().size()));
  // Sources are added in list order, so entry 1 owns the second AudioSource on the object.
  EXPECT_EQ(m->sounds[1].source.get(), t.world.Find("Sounds")->GetComponents<AudioSource>()[1]);
}

TEST_F(SoundCatalogue, PlayUsesTheFirstOfANameAndIgnoresUnknownNames) {
  // A delay of 100 s keeps both entries from starting by themselves, so whatever is heard comes
  // from Play.
  AudioManager* m = Make({{Clip("one.wav"), 1, 1, "Roar", false, false, 100, 0, {}},
                          {Clip("two.wav"), 1, 1, "Roar", false, false, 100, 0, {}}});
  t.Step();
  m->Play("roar");  // names are case-sensitive
  m->Play("Nothing");
  EXPECT_TRUE(Heard().empty());
  m->Play("Roar");
  ASSERT_EQ(1u, Heard().size());
  EXPECT_EQ("one", Heard()[0].first);
}

TEST_F(SoundCatalogue, JumpToSetsWhereTheDelayedStartBeginsAndLoopsRepeat) {
  // Starting at 1.5 s in a clip of two seconds leaves half a second, which the wait of 0.6 s
  // outlasts.
  AudioManager* m = Make({{Clip("two.wav"), 1, 1, "Late", false, false, 0, 1.5f, {}},
                          {Clip("one.wav"), 1, 1, "Loop", true, false, 0, 0, {}},
                          {Clip("one.wav"), 1, 1, "Past", false, false, 0, 5, {}}});
  t.Step();
  AudioSource* late = m->sounds[0].source.get();
  ASSERT_TRUE(late->isPlaying());
  EXPECT_NEAR(1.5f, late->time(), 0.05f);
  t.Wait(0.6f);
  EXPECT_FALSE(late->isPlaying()) << "only the last half second of the clip was left";
  late->Play();  // later starts begin at 0
  t.Wait(1.0f);
  // One second in, the clip still plays; had it begun at 1.5 s again, it would have ended by now.
  EXPECT_TRUE(late->isPlaying());
  // Many times the length of the one-second loop, so it must have repeated to be playing still.
  t.Wait(5);
  EXPECT_TRUE(m->sounds[1].source->isPlaying()) << "a looping entry keeps going";
  // A position outside the clip is said and not used.
  int warned = 0;
  for (auto& e : t.world.trace().events()) warned += e.Get("level") == "warning";
  // The warning belongs to "Past", whose position of 5 s lies beyond its one-second clip.
  EXPECT_EQ(1, warned);
}

}  // namespace
}  // namespace gemar::testing
