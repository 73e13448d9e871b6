// The camera tracker in real conditions, on synthetic video with ground truth:
// the statuses it reports for short sequences of blurred, dark, covered and
// missing markers (as a table of report sequences), how sharp it judges
// sharp and blurred markers of every size, where it first finds the marker
// (sizes and slants), and a lens with barrel distortion stated or not.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <numbers>
#include <optional>
#include <regex>

#include "tests/tracker/tracker_support.h"

namespace gemar::testing {
namespace {

constexpr double kWidth = 0.1;  // the gem marker's width, metres

// A sequence of pieces: `frames` frames at rest, each changed by `spoil`.
struct Piece {
  int frames;
  void (*spoil)(FramePlan&);
};

void Clear(FramePlan&) {}
void Defocused(FramePlan& f) { f.defocus = 6; }
void Dark(FramePlan& f) { f.light = 0.08f; }
void Covered(FramePlan& f) { f.occlusion = Occlusion::Full; }
void Gone(FramePlan& f) { f.pose = FacingPose(0.4, 0, 0.34, 15, 0, 0); }
void Shaken(FramePlan& f) { f.streak = 7; }

template <int Pixels>
void DefocusedBy(FramePlan& f) {
  f.defocus = Pixels;
}

// At rest `z` metres away (0.34: a quarter of the frame's height).
Sequence Pieces(std::initializer_list<Piece> pieces, double z = 0.34) {
  Sequence s;
  for (const Piece& p : pieces)
    for (int i = 0; i < p.frames; ++i) {
      FramePlan f;
      f.pose = FacingPose(0.005, 0, z, 15, 4, 0);
      p.spoil(f);
      s.frames.push_back(f);
    }
  return s;
}

struct StatusCase {
  const char* name;
  Sequence seq;
  bool extended;
  const char* statuses;  // a pattern over one letter a frame (see Statuses)
  const char* why;       // the reason every limited frame gives ("" for any)
  bool still = true;     // the marker at rest: measured poses are checked against the truth
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class StatusSequences : public ::testing::TestWithParam<StatusCase> {};

// A fit whose points agree is a measured pose, whatever the picture looks
// like; limited holds the last pose for at most limitedHoldSeconds when no fit
// can be trusted; the first find after a pose carried by the camera's motion
// is detected.
TEST_P(StatusSequences, ReportsFollowTheRules) {
  const StatusCase& c = GetParam();
  TrackerSettings settings;
  settings.extendedTracking = c.extended;
  auto f = Play(c.seq, settings);
  std::string s = Statuses(f);
  EXPECT_TRUE(std::regex_match(s, std::regex(c.statuses))) << c.name << ": " << s << " against " << c.statuses;
  MarkerPose measured;
  for (size_t i = 0; i < f.size(); ++i) {
    const TrackResult& r = f[i].result;
    if (r.status == TrackingStatus::Limited) {
      if (*c.why) {
        EXPECT_EQ(c.why, r.why) << c.name << " frame " << i << ": " << s;
      }
      EXPECT_EQ(0.0, PositionError(r.rawPose, measured)) << c.name << " frame " << i << " holds the last measured pose";
    }
    // A measured pose is as good as ever.
    if (r.status == TrackingStatus::Tracked || r.status == TrackingStatus::Detected) measured = r.rawPose;
    if ((r.status == TrackingStatus::Tracked || r.status == TrackingStatus::Detected) && c.still) {
      EXPECT_LT(PositionError(r.rawPose, f[i].truth.pose), 0.02 * kWidth) << c.name << " frame " << i << ": " << s;
      EXPECT_LT(RotationError(r.rawPose, f[i].truth.pose), 2.0) << c.name << " frame " << i << ": " << s;
    }
  }
}

// At 30 frames a second: limitedHoldSeconds (1 s) is 30 frames.
INSTANTIATE_TEST_SUITE_P(
    Table, StatusSequences,
    ::testing::Values(
        StatusCase{"sharp", Pieces({{6, Clear}}), true, "dt{5}", ""},
        StatusCase{"hand_shake", Pieces({{2, Clear}, {5, Shaken}, {2, Clear}}), true, "dt{8}", ""},
        StatusCase{"defocused", Pieces({{3, Clear}, {4, Defocused}, {3, Clear}}), false, "dttllllttt", "too blurred"},
        // Defocused small (a sixth of the height) and large (over half of it, refined at half size): each
        // frame is either measured as exactly as a sharp one or held as too blurred.
        StatusCase{"defocus3_small", Pieces({{3, Clear}, {4, DefocusedBy<3>}, {3, Clear}}, 0.55), false, "dtt[tl]{4}ttt", "too blurred"},
        StatusCase{"defocus4_small", Pieces({{3, Clear}, {4, DefocusedBy<4>}, {3, Clear}}, 0.55), false, "dtt[tl]{4}ttt", "too blurred"},
        StatusCase{"defocus6_small", Pieces({{3, Clear}, {4, DefocusedBy<6>}, {3, Clear}}, 0.55), false, "dtt[tl]{4}ttt", "too blurred"},
        StatusCase{"defocus3_large", Pieces({{3, Clear}, {4, DefocusedBy<3>}, {3, Clear}}, 0.165), false, "dtt[tl]{4}ttt", "too blurred"},
        StatusCase{"defocus4_large", Pieces({{3, Clear}, {4, DefocusedBy<4>}, {3, Clear}}, 0.165), false, "dtt[tl]{4}ttt", "too blurred"},
        StatusCase{"defocus6_large", Pieces({{3, Clear}, {4, DefocusedBy<6>}, {3, Clear}}, 0.165), false, "dtt[tl]{4}ttt", "too blurred"},
        StatusCase{"dark", Pieces({{3, Clear}, {4, Dark}, {3, Clear}}), false, "dtt[tl]{4}ttt", "too dark"},
        // Held at most 1 s after the last measured pose, then nothing is carried (off) or the table carries it.
        StatusCase{"defocused_long", Pieces({{2, Clear}, {36, Defocused}}), false, "dtl{29,30}n+", "too blurred"},
        StatusCase{"covered", Pieces({{3, Clear}, {8, Covered}, {3, Clear}}), true, "dtt[le]e{6,7}dtt", ""},
        StatusCase{"covered_off", Pieces({{3, Clear}, {8, Covered}, {3, Clear}}), false, "dttl?n{7,8}dtt", ""},
        StatusCase{"out_and_back", Pieces({{3, Clear}, {6, Gone}, {3, Clear}}), false, "dttn{6}dtt", ""},
        StatusCase{"leave_and_back_carried", MakeSequence("leave", 45), true, "dt+l{0,3}e+dt+", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The marker's sharpness against its own picture: a sharp render is sharp and
// a blurred one blurred, from a tenth to nine tenths of the frame's height,
// whatever lies around the marker; a covered marker is not blurred but gone.
TEST(MarkerSharpness, SharpAndBlurredAtEverySize) {
  CameraTracker tracker(TestMarker());
  SyntheticVideo video(TestMarker());
  const double blurLevel = tracker.settings().blurLevel;
  for (double share : {0.1, 0.3, 0.5, 0.7, 0.9}) {
    Sequence seq = Pieces({{4, Clear}});
    double z = 0.075 / (share * 2 * 0.75 * std::tan(std::numbers::pi / 6));
    for (auto& f : seq.frames) f.pose = FacingPose(0, 0, z, 10, 0, 0);
    seq.frames[1].defocus = 6;
    seq.frames[2].streak = 8;  // a hand's shake: blurred, but a pose from it is good
    seq.frames[3].occlusion = Occlusion::Full;
    std::vector<double> sharpness;
    for (size_t i = 0; i < seq.frames.size(); ++i) {
      cv::Mat grey;
      cv::cvtColor(video.Render(seq, i), grey, cv::COLOR_BGR2GRAY);
      sharpness.push_back(tracker.MarkerSharpness(grey, HomographyOfPose(seq.frames[i].pose, TestMarker(), video.camera())));
    }
    EXPECT_GT(sharpness[0], 2 * blurLevel) << "sharp at " << share;
    EXPECT_LT(sharpness[1], blurLevel) << "defocused at " << share;
    EXPECT_GT(sharpness[2], 2 * blurLevel) << "streaked at " << share;
    EXPECT_EQ(0.0, sharpness[3]) << "covered at " << share;
  }
}

// First finds from a single frame, in a busy photograph-like scene: face-on
// from a fifth of the frame's height, and slanted by 60 degrees (any way) when
// the marker is near enough to show its detail.
TEST(FirstDetection, SizesAndSlants) {
  struct Case {
    double share;  // of the frame's height, face-on
    double tilt, pan;
  };
  const Case cases[] = {{0.2, 0, 0},   {0.3, 10, 0},  {0.8, 0, 0},  {0.3, 40, 0},
                        {0.45, 55, 0}, {0.45, 60, 0}, {0.45, 0, 60}, {0.45, 40, 40}};
  SyntheticVideo video(TestMarker(), {640, 480}, Scenery{60, 3, 0, true});
  for (const Case& c : cases) {
    Sequence seq = Pieces({{1, Clear}});
    double z = 0.075 / (c.share * 2 * 0.75 * std::tan(std::numbers::pi / 6));
    seq.frames[0].pose = FacingPose(0.01, 0, z, c.tilt, c.pan, 20);
    FrameTruth truth;
    CameraTracker tracker(TestMarker());
    TrackResult r = tracker.Process(video.Render(seq, 0, &truth), 0);
    EXPECT_EQ(TrackingStatus::Detected, r.status) << c.share << " of the height at " << c.tilt << "/" << c.pan << " degrees";
    if (r.hasPose) {
      // Depth is what a small picture measures worst: within 3% of the distance.
      EXPECT_LT(PositionError(r.pose, truth.pose), 0.03 * z) << c.share << " at " << c.tilt << "/" << c.pan;
      EXPECT_LT(RotationError(r.pose, truth.pose), 4.0) << c.share << " at " << c.tilt << "/" << c.pan;
    }
  }
}

// First finds from a single frame across sizes and slants, at three turns
// of the marker in its plane (0, 20 and 45 degrees), in the busy scene and on
// the table. A distant marker is found from 8% of the frame's height face-on
// (its slant is then least certain: a few degrees), and a steep one at 70
// degrees from 30% (where a person sees it clearly), at 75 from 45%; each
// find judged as sharp as the render is.
TEST(FirstDetection, GridOfSizesAndTilts) {
  struct Case {
    bool photo;
    double share;      // of the frame's height, face-on
    double tilt;       // degrees, the marker's top toward the camera
    double degrees;    // the largest rotation error
  };
  const Case cases[] = {{true, 0.08, 0, 6},   {true, 0.10, 40, 2},  {true, 0.15, 62, 2}, {true, 0.30, 70, 2},
                        {true, 0.45, 75, 2},  {false, 0.08, 0, 6},  {false, 0.12, 55, 2}, {false, 0.30, 70, 2}};
  const SyntheticVideo photo(TestMarker(), {640, 480}, Scenery{60, 3, 0, true});
  const SyntheticVideo table(TestMarker(), {640, 480}, Scenery{60, 3, 0, false});
  CameraTracker tracker(TestMarker());
  for (const Case& c : cases)
    for (double roll : {0.0, 20.0, 45.0}) {
      Sequence seq = Pieces({{1, Clear}});
      const double z = 0.075 / (c.share * 2 * 0.75 * std::tan(std::numbers::pi / 6));
      seq.frames[0].pose = FacingPose(0.01, 0, z, c.tilt, 0, roll);
      FrameTruth truth;
      tracker.Reset();
      TrackResult r = tracker.Process((c.photo ? photo : table).Render(seq, 0, &truth), 0);
      const std::string where = fmt::format("{} of the height at {} degrees turned {}{}", c.share, c.tilt, roll,
                                            c.photo ? "" : " on the table");
      ASSERT_EQ(TrackingStatus::Detected, r.status) << where;
      EXPECT_LT(PositionError(r.pose, truth.pose), 0.01 * z) << where;
      EXPECT_LT(RotationError(r.pose, truth.pose), c.degrees) << where;
      // Sharp renders are judged sharp, however small the marker was found.
      EXPECT_GT(r.sharpness, 0.8) << where;
    }
}

// What the generator draws around the marker, with the marker out of view:
// near and far (where the enlarged look at the densest corners runs), face-on
// and slanted, three scenes of each kind. Nothing there is the gem.
TEST(FirstDetection, NeverInTheBackgroundsAlone) {
  CameraTracker tracker(TestMarker());
  for (bool busy : {true, false})
    for (uint64_t seed : {1, 2, 3}) {
      const SyntheticVideo video(TestMarker(), {640, 480}, Scenery{60, seed, 0, busy});
      for (double z : {0.3, 1.2})
        for (double tilt : {0.0, 40.0, 70.0}) {
          Sequence seq = Pieces({{1, Clear}});
          seq.frames[0].pose = FacingPose(1.2 * z, 0, z, tilt, 0, 10);
          FrameTruth truth;
          cv::Mat frame = video.Render(seq, 0, &truth);
          ASSERT_EQ(0.0f, truth.visible);
          tracker.Reset();
          TrackResult r = tracker.Process(frame, 0);
          EXPECT_FALSE(r.hasPose) << (busy ? "busy" : "table") << " scene " << seed << " at " << z << " m, " << tilt
                                  << " degrees";
        }
    }
}

// A barrel lens (k1 = -0.1): stated in the calibration, the tracker takes the
// distortion out and the poses are as good as a pinhole camera's; not stated,
// it tracks as before (bent a little).
TEST(LensDistortion, StatedDistortionNeverHurts) {
  Sequence seq = MakeSequence("approach", 16);
  for (auto& f : seq.frames) f.pose.position.x += 0.04f;  // off centre, where the lens bends most
  SyntheticVideo video(TestMarker(), {640, 480}, Scenery{60, 1, -0.1, false});
  std::vector<cv::Mat> frames;
  std::vector<FrameTruth> truth(seq.frames.size());
  for (size_t i = 0; i < seq.frames.size(); ++i) frames.push_back(video.Render(seq, i, &truth[i]));
  auto worst = [&](std::optional<CameraIntrinsics> calibration, int& measured) {
    CameraTracker tracker(TestMarker(), {}, calibration);
    double error = 0;
    measured = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
      TrackResult r = tracker.Process(frames[i], i / 30.0);
      if (r.status != TrackingStatus::Tracked && r.status != TrackingStatus::Detected) continue;
      ++measured;
      error = std::max(error, PositionError(r.pose, truth[i].pose) / kWidth);
    }
    return error;
  };
  int stated = 0, unstated = 0;
  double withLens = worst(video.camera(), stated), without = worst(std::nullopt, unstated);
  EXPECT_EQ(static_cast<int>(frames.size()), stated);
  EXPECT_GE(stated, unstated);
  EXPECT_LT(withLens, 0.02);
  EXPECT_LE(withLens, without);
}

}  // namespace
}  // namespace gemar::testing
