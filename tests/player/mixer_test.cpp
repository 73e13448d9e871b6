// The player's mixer on known clips: volume, pitch (resampling), loop, distance
// gain, stereo channels and clipping of the sum.
#include <gtest/gtest.h>

#include <limits>

#include "app/player/mixer.h"

namespace gemar::testing {
namespace {

// Clips made by Mono share this rate unless told otherwise, so at pitch 1 output frame i is clip
// frame i and the expected values can be read off the index.
constexpr int kRate = 1000;

// A mono clip at the mixer's rate whose frame i holds f(i).
template <class F>
std::shared_ptr<const PcmClip> Mono(size_t frames, F f, int rate = kRate) {
  auto c = std::make_shared<PcmClip>();
  c->rate = rate;
  c->channels = 1;
  for (size_t i = 0; i < frames; ++i) c->samples.push_back(f(i));
  return c;
}

// The output is interleaved stereo: frame n is out[2n] on the left and out[2n + 1] on the right.
// Mixing advances the voices, so a second call on the same mixer goes on where the first one
// ended.
std::vector<float> MixFrames(Mixer& m, size_t frames) {
  std::vector<float> out(frames * 2, 7.0f);  // stale data must be overwritten
  m.Mix(out.data(), frames);
  return out;
}

TEST(Mixer, VolumeAndGainScaleBothChannels) {
  auto half = Mono(100, [](size_t) { return 0.5f; });
  struct Case {
    VoiceParams params;
    float expected;
  };
  // The parameters are volume, pitch, gain and loop, in that order. Volume and gain multiply the
  // sample: 0.5 at gain 0.25 gives 0.125. A negative volume gives silence, not the inverted wave
  // -0.5.
  const Case cases[] = {{{1, 1, 1, false}, 0.5f}, {{0.5f, 1, 1, false}, 0.25f}, {{1, 1, 0.25f, false}, 0.125f},
                        {{0, 1, 1, false}, 0.0f},  {{-1, 1, 1, false}, 0.0f}};
  for (const Case& c : cases) {
    Mixer m(kRate);
    m.Start(half, c.params);
    auto out = MixFrames(m, 10);
    EXPECT_FLOAT_EQ(c.expected, out[0]) << "volume " << c.params.volume << " gain " << c.params.gain;
    EXPECT_FLOAT_EQ(c.expected, out[1]);
    // Index 19 is the right side of the tenth and last frame, so the level holds to the end of the
    // buffer.
    EXPECT_FLOAT_EQ(c.expected, out[19]);
  }
}

TEST(Mixer, PitchPlaysFasterAndEndsSooner) {
  auto ramp = Mono(100, [](size_t i) { return static_cast<float>(i) / 100; });
  Mixer m(kRate);
  int id = m.Start(ramp, {1, 2, 1, false});
  auto out = MixFrames(m, 60);
  EXPECT_FLOAT_EQ(0.10f, out[5 * 2]);   // frame 5 plays clip frame 10
  EXPECT_FLOAT_EQ(0.98f, out[49 * 2]);  // the last frame played
  EXPECT_FLOAT_EQ(0.0f, out[50 * 2]);   // 100 clip frames at pitch 2: 50 frames
  EXPECT_FALSE(m.Playing(id));

  Mixer slow(kRate);
  slow.Start(ramp, {1, 0.5f, 1, false});
  out = MixFrames(slow, 10);
  // Output frame 3 at pitch 0.5 stands at clip position 1.5, and interpolating between 0.01 and
  // 0.02 gives 0.015.
  EXPECT_FLOAT_EQ(0.015f, out[3 * 2]);  // between clip frames 1 and 2
}

TEST(Mixer, PitchesOutsideTheClipsReachAreSafe) {
  auto half = Mono(100, [](size_t) { return 0.5f; });
  struct Case {
    float pitch;
    bool playing;  // afterwards
  };
  // The voice loops in each case, so reaching the end of the clip is no reason for it to stop.
  // Zero, negative and NaN pitches leave it alive but silent; a huge or infinite pitch ends it.
  const Case cases[] = {{0, true}, {-1, true}, {std::numeric_limits<float>::quiet_NaN(), true},
                        {1e30f, false}, {std::numeric_limits<float>::infinity(), false}};
  for (const Case& c : cases) {
    Mixer m(kRate);
    int id = m.Start(half, {1, c.pitch, 1, true});
    auto out = MixFrames(m, 10);
    EXPECT_EQ(c.playing, m.Playing(id)) << "pitch " << c.pitch;
    // Index 2 is the left side of the second frame; nothing is claimed here about the first.
    EXPECT_FLOAT_EQ(0.0f, out[2]) << "pitch " << c.pitch;  // silent
  }
}

TEST(Mixer, AClipAtAnotherRateIsResampled) {
  auto ramp = Mono(100, [](size_t i) { return static_cast<float>(i) / 100; }, kRate / 2);
  Mixer m(kRate);
  m.Start(ramp, {});
  auto out = MixFrames(m, 4);
  EXPECT_FLOAT_EQ(0.005f, out[1 * 2]);  // half a clip frame per output frame
  EXPECT_FLOAT_EQ(0.01f, out[2 * 2]);
}

TEST(Mixer, ALoopGoesOnAndStopEndsIt) {
  auto ramp = Mono(10, [](size_t i) { return static_cast<float>(i) / 10; });
  Mixer m(kRate);
  int id = m.Start(ramp, {1, 1, 1, true});
  auto out = MixFrames(m, 25);
  EXPECT_FLOAT_EQ(0.3f, out[23 * 2]);  // third time round, frame 3
  EXPECT_TRUE(m.Playing(id));
  m.Stop(id);
  EXPECT_FALSE(m.Playing(id));
  // Stop removes the voice at once, without waiting for the next mix.
  EXPECT_EQ(0u, m.voiceCount());
  EXPECT_FLOAT_EQ(0.0f, MixFrames(m, 1)[0]);
}

TEST(Mixer, StereoKeepsItsSidesAndTheSumIsClipped) {
  auto stereo = std::make_shared<PcmClip>();
  stereo->rate = kRate;
  stereo->channels = 2;
  // Two frames, each left then right. Unlike a mono clip, which sounds alike on both sides, each
  // channel must stay on its own side.
  stereo->samples = {0.25f, -0.75f, 0.25f, -0.75f};
  Mixer m(kRate);
  m.Start(stereo, {});
  auto out = MixFrames(m, 1);
  EXPECT_FLOAT_EQ(0.25f, out[0]);
  EXPECT_FLOAT_EQ(-0.75f, out[1]);

  auto loud = Mono(10, [](size_t) { return 0.8f; });
  Mixer sum(kRate);
  sum.Start(loud, {});
  sum.Start(loud, {});
  // 0.8 + 0.8 makes 1.6, which is held at full scale.
  EXPECT_FLOAT_EQ(1.0f, MixFrames(sum, 1)[0]);
}

TEST(Mixer, SetChangesAPlayingVoice) {
  auto half = Mono(100, [](size_t) { return 0.5f; });
  Mixer m(kRate);
  int id = m.Start(half, {});
  MixFrames(m, 5);
  // The voice keeps its id and goes on playing with the new values: 0.5 * 0.5 * 0.5 = 0.125.
  m.Set(id, {0.5f, 1, 0.5f, false});
  EXPECT_FLOAT_EQ(0.125f, MixFrames(m, 1)[0]);
}

TEST(Mixer, DistanceGainIsFullNearAndFallsWithDistance) {
  EXPECT_FLOAT_EQ(1, DistanceGain(0));
  EXPECT_FLOAT_EQ(1, DistanceGain(0.4f));
  EXPECT_FLOAT_EQ(1, DistanceGain(1));
  EXPECT_FLOAT_EQ(0.5f, DistanceGain(2));
  EXPECT_FLOAT_EQ(0.25f, DistanceGain(4));
  // The second argument is the distance up to which the gain stays full. Beyond it the gain is
  // that distance over the actual one: 2 / 4 here, against 1 / 4 with the default on the line
  // before.
  EXPECT_FLOAT_EQ(0.5f, DistanceGain(4, 2));
}

}  // namespace
}  // namespace gemar::testing
