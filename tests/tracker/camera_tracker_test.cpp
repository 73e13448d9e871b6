// The camera tracker on synthetic video with ground truth: pose error while
// tracked, when the marker is found and lost, extended tracking, smoothing at
// rest and in motion, hands over the marker, and frames it cannot use (the
// statuses of dark and blurred frames: tracker_conditions_test.cpp).
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>

#include "tests/tracker/tracker_support.h"

namespace gemar::testing {
namespace {

constexpr double kWidth = 0.1;  // the gem marker's width, metres

struct PathCase {
  const char* name;
  int frames;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name << " (" << c.frames << " frames)"; }

class PosePaths : public ::testing::TestWithParam<PathCase> {};

// Approach, slant up to 60 degrees, turn in the plane, shake: while tracked
// the pose stays within 2% of the marker's width and 2 degrees of the truth,
// smoothed or not, and the marker is tracked nearly throughout.
TEST_P(PosePaths, PoseWithinTwoPercentAndTwoDegreesWhileTracked) {
  Rendered video = Render(MakeSequence(GetParam().name, GetParam().frames));
  for (bool smoothing : {false, true}) {
    TrackerSettings settings;
    settings.smoothing = smoothing;
    auto frames = Track(video, settings);
    int tracked = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
      const Played& f = frames[i];
      if (f.result.status != TrackingStatus::Tracked) continue;
      ++tracked;
      EXPECT_LT(PositionError(f.result.pose, f.truth.pose), 0.02 * kWidth) << GetParam().name << " frame " << i << " smoothing " << smoothing;
      EXPECT_LT(RotationError(f.result.pose, f.truth.pose), 2.0) << GetParam().name << " frame " << i << " smoothing " << smoothing;
    }
    EXPECT_GE(tracked, static_cast<int>(frames.size()) * 3 / 4) << GetParam().name << ": " << Statuses(frames);
  }
}

INSTANTIATE_TEST_SUITE_P(Synthetic, PosePaths,
                         ::testing::Values(PathCase{"approach", 30}, PathCase{"tilt", 30}, PathCase{"turn", 20},
                                           PathCase{"shake", 30}),
                         [](const auto& info) { return std::string(info.param.name); });

// Frames from the first one fully in view (or fully out of it) after `from`.
int FirstFrame(const std::vector<Played>& f, size_t from, bool inView) {
  for (size_t i = from; i < f.size(); ++i)
    if (inView ? f[i].truth.visible >= 0.999f : f[i].truth.visible <= 0.0f) return static_cast<int>(i);
  return -1;
}

// Found within 3 frames of entering the view and lost within 3 of leaving it
// with extended tracking off; with it on, the pose is carried on from the
// camera's motion while the marker is out of view, for a bounded time.
TEST(CameraTrackerStatus, EnteringLeavingAndExtendedTracking) {
  Rendered video = Render(MakeSequence("leave", 60));
  TrackerSettings off;
  off.extendedTracking = false;
  auto f = Track(video, off);
  std::string s = Statuses(f);
  EXPECT_EQ('d', s[0]) << s;
  int gone = FirstFrame(f, 0, false);
  ASSERT_GT(gone, 0);
  int lost = -1;
  for (int i = gone; i < gone + 4 && lost < 0; ++i)
    if (f[static_cast<size_t>(i)].result.status == TrackingStatus::NoPose) lost = i;
  EXPECT_GE(lost, 0) << "not lost within 3 frames of leaving at " << gone << ": " << s;
  int back = FirstFrame(f, static_cast<size_t>(gone), true);
  ASSERT_GT(back, gone);
  bool found = false;
  for (int i = back; i < back + 4 && !found; ++i) found = Found(f[static_cast<size_t>(i)].result.status);
  EXPECT_TRUE(found) << "not found within 3 frames of entering at " << back << ": " << s;
  for (size_t i = 0; i < f.size(); ++i)
    if (f[i].truth.visible <= 0.0f) {
      EXPECT_EQ(TrackingStatus::NoPose, f[i].result.status) << "frame " << i << ": " << s;
    }

  auto e = Track(video);
  std::string es = Statuses(e);
  int extended = 0;
  for (size_t i = 0; i < e.size(); ++i) {
    if (e[i].result.status != TrackingStatus::ExtendedTracked) continue;
    ++extended;
    ASSERT_TRUE(e[i].result.hasPose);
    // Carried, not measured: looser than tracked, but it follows the marker off screen.
    EXPECT_LT(PositionError(e[i].result.rawPose, e[i].truth.pose), 0.1 * kWidth) << "frame " << i << ": " << es;
  }
  EXPECT_EQ(TrackingStatus::ExtendedTracked, e[static_cast<size_t>(gone)].result.status) << es;
  EXPECT_GE(extended, 8) << es;
  EXPECT_EQ(std::string::npos, es.find('n')) << "never lost while the table stays in view: " << es;

  // With a short bound the carried pose ends and the marker has no pose.
  TrackerSettings brief;
  brief.extendedSeconds = 0.2f;
  Rendered leaving = video;  // up to the marker's return is enough
  leaving.frames.resize(static_cast<size_t>(back));
  leaving.truth.resize(static_cast<size_t>(back));
  std::string b = Statuses(Track(leaving, brief));
  size_t first = b.find('e');
  ASSERT_NE(std::string::npos, first) << b;
  size_t end = b.find_first_not_of('e', first);
  ASSERT_NE(std::string::npos, end) << b;
  EXPECT_EQ('n', b[end]) << b;
  EXPECT_LE(end - first, 7u) << "0.2 s after the last good pose is 6 frames at 30 fps: " << b;
}

double Jitter(const std::vector<Played>& frames) {
  Vec3 mean(0);
  int n = 0;
  for (size_t i = 10; i < frames.size(); ++i) mean += frames[i].result.pose.position, ++n;
  mean /= static_cast<float>(n);
  double sum = 0;
  for (size_t i = 10; i < frames.size(); ++i) sum += glm::dot(frames[i].result.pose.position - mean, frames[i].result.pose.position - mean);
  return std::sqrt(sum / n);
}

TEST(CameraTrackerSmoothing, RemovesJitterAtRest) {
  // A noisy, soft picture of a marker at rest, far away: the raw pose trembles.
  Sequence seq = MakeSequence("rest", 36);
  for (auto& f : seq.frames) {
    f.pose = FacingPose(0.01, -0.005, 0.45, 20, 8, 5);
    f.noise = 12;
    f.defocus = 1.2f;
  }
  TrackerSettings raw;
  raw.smoothing = false;
  Rendered video = Render(seq);
  double rawJitter = Jitter(Track(video, raw)), smoothJitter = Jitter(Track(video));
  EXPECT_GT(rawJitter, 0.0);
  EXPECT_LT(smoothJitter, 0.6 * rawJitter) << "raw " << rawJitter * 1000 << " mm, smoothed " << smoothJitter * 1000 << " mm";
}

TEST(CameraTrackerStatus, HandsOverTheMarker) {
  Rendered video = Render(MakeSequence("occlusion", 34));
  auto f = Track(video);
  for (size_t i = 0; i < f.size(); ++i) {
    const TrackResult& r = f[i].result;
    bool justCovered = i > 0 && f[i - 1].plan.occlusion != Occlusion::Full;
    switch (f[i].plan.occlusion) {
      case Occlusion::Partial:
        // Half the marker still shows, and the pose from it is as good as from
        // all of it: the hand pulls neither the points nor the brightness match.
        EXPECT_TRUE(r.status == TrackingStatus::Tracked || r.status == TrackingStatus::Limited) << "frame " << i;
        EXPECT_LT(PositionError(r.pose, f[i].truth.pose), 0.02 * kWidth) << "frame " << i;
        EXPECT_LT(RotationError(r.pose, f[i].truth.pose), 2.0) << "frame " << i;
        break;
      case Occlusion::Full:
        // The camera's motion (none here) carries the pose on; the first covered
        // frame looks like a blurred one and holds the pose as limited.
        if (justCovered) {
          EXPECT_NE(TrackingStatus::NoPose, r.status) << "frame " << i;
        }
        else EXPECT_EQ(TrackingStatus::ExtendedTracked, r.status) << "frame " << i;
        EXPECT_LT(PositionError(r.pose, f[i].truth.pose), 0.02 * kWidth) << "frame " << i;
        break;
      case Occlusion::None:
        if (i > 0) {
          EXPECT_TRUE(Found(r.status)) << "frame " << i << ": " << Statuses(f);
        }
        if (r.status == TrackingStatus::Tracked) {
          EXPECT_LT(PositionError(r.pose, f[i].truth.pose), 0.02 * kWidth) << "frame " << i;
        }
        break;
    }
  }
  TrackerSettings off;
  off.extendedTracking = false;
  auto g = Track(video, off);
  for (size_t i = 0; i < g.size(); ++i)
    if (g[i].plan.occlusion == Occlusion::Full && i > 1 && g[i - 2].plan.occlusion == Occlusion::Full) {
      EXPECT_EQ(TrackingStatus::NoPose, g[i].result.status) << "frame " << i << ": " << Statuses(g);
    }
}

// The same frames give the same reports, to the bit, run after run.
TEST(CameraTrackerInput, TheSameFramesGiveTheSameReports) {
  Sequence seq = MakeSequence("tour");
  seq.frames[5].occlusion = Occlusion::Partial;
  Rendered video = Render(seq);
  auto a = Track(video), b = Track(video);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].result.status, b[i].result.status) << "frame " << i;
    EXPECT_EQ(a[i].result.inliers, b[i].result.inliers) << "frame " << i;
    EXPECT_EQ(0.0, PositionError(a[i].result.rawPose, b[i].result.rawPose)) << "frame " << i;
    EXPECT_EQ(0.0, PositionError(a[i].result.pose, b[i].result.pose)) << "frame " << i;
    EXPECT_EQ(a[i].result.pose.rotation, b[i].result.pose.rotation) << "frame " << i;
  }
}

// The tracker keeps its picture buffers from frame to frame: one that has
// followed other footage at another size reports a video exactly as a new one
// does (the change of size starts it afresh).
TEST(CameraTrackerInput, AUsedTrackerReportsAsANewOne) {
  Rendered video = Render(MakeSequence("tour"));
  Rendered other = Render(MakeSequence("tilt", 12), {320, 240});
  auto fresh = Track(video);
  CameraTracker used(TestMarker());
  for (size_t i = 0; i < other.frames.size(); ++i) used.Process(other.frames[i], static_cast<double>(i) / other.seq.fps);
  for (size_t i = 0; i < video.frames.size(); ++i) {
    TrackResult r = used.Process(video.frames[i], static_cast<double>(i) / video.seq.fps);
    EXPECT_EQ(fresh[i].result.status, r.status) << "frame " << i;
    EXPECT_EQ(fresh[i].result.inliers, r.inliers) << "frame " << i;
    EXPECT_EQ(0.0, PositionError(fresh[i].result.rawPose, r.rawPose)) << "frame " << i;
  }
}

TEST(CameraTrackerInput, UnusableFramesGiveNoPoseWithAReason) {
  CameraTracker tracker(TestMarker());
  struct Case {
    cv::Mat frame;
    std::string why;
  };
  const Case cases[] = {
      {cv::Mat(), "empty frame"},
      {cv::Mat(480, 640, CV_16UC1, cv::Scalar(1000)), "unusable frame (8-bit grey or colour, at least 32 x 32 pixels)"},
      {cv::Mat(8, 8, CV_8UC3, cv::Scalar(10, 20, 30)), "unusable frame (8-bit grey or colour, at least 32 x 32 pixels)"},
      {cv::Mat(480, 640, CV_8UC3, cv::Scalar(0, 0, 0)), "marker not in view"},
      {cv::Mat(480, 640, CV_8UC1, cv::Scalar(128)), "marker not in view"},
  };
  for (const Case& c : cases) {
    TrackResult r = tracker.Process(c.frame, 0);
    EXPECT_EQ(TrackingStatus::NoPose, r.status);
    EXPECT_FALSE(r.hasPose);
    EXPECT_EQ(c.why, r.why);
  }
}

TEST(CameraTrackerInput, APictureWithoutTheMarkerNeverGivesAPose) {
  // The table alone (the marker far behind the camera's view), noisy frames,
  // and random noise: no false find.
  Sequence seq = MakeSequence("rest", 20);
  for (auto& f : seq.frames) f.pose = FacingPose(2.0, 0, 0.3, 0, 0, 0);
  for (auto& p : Play(seq)) {
    EXPECT_EQ(TrackingStatus::NoPose, p.result.status);
  }
  CameraTracker tracker(TestMarker());
  cv::RNG rng(5);
  for (int i = 0; i < 10; ++i) {
    cv::Mat noise(480, 640, CV_8UC3);
    rng.fill(noise, cv::RNG::UNIFORM, 0, 256);
    EXPECT_EQ(TrackingStatus::NoPose, tracker.Process(noise, i / 30.0).status);
  }
}

TEST(CameraTrackerInput, SmallerFramesUseTheSameCamera) {
  // 320 x 240 from the same field of view, the marker a little closer: the
  // pose is as good.
  Sequence seq = MakeSequence("tilt", 20);
  for (size_t i = 0; i < seq.frames.size(); ++i) seq.frames[i].pose = FacingPose(0, 0, 0.22, 2.0 * i, 0, 0);
  auto f = Play(seq, {}, {320, 240});
  int tracked = 0;
  for (auto& p : f)
    if (p.result.status == TrackingStatus::Tracked) {
      ++tracked;
      EXPECT_LT(PositionError(p.result.pose, p.truth.pose), 0.02 * kWidth);
      EXPECT_LT(RotationError(p.result.pose, p.truth.pose), 2.0);
    }
  EXPECT_GE(tracked, 15) << Statuses(f);
}

}  // namespace
}  // namespace gemar::testing
