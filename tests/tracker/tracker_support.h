// Shared by the camera-tracker tests: the gem marker (drawn once per test run),
// and a synthetic sequence played through a tracker frame by frame with its
// ground truth beside each result.
#pragma once

#include <string>
#include <vector>

#include "platform/ar/camera/camera_tracker.h"
#include "platform/ar/camera/synthetic_video.h"

namespace gemar::testing {

// From the repository's files: the cached features make this quick (a test
// checks that the cache is what GemMarker() computes).
inline const MarkerModel& TestMarker() {
  static const MarkerModel marker = [] {
    MarkerModel m;
    std::string error;
    if (!LoadMarker(std::string(GEMAR_SOURCE_DIR) + "/assets/marker/gem.yaml", m, error)) return GemMarker();
    return m;
  }();
  return marker;
}

struct Played {
  TrackResult result;
  FrameTruth truth;
  FramePlan plan;
};

// A sequence rendered once, to be tracked with several settings.
struct Rendered {
  Sequence seq;
  std::vector<cv::Mat> frames;
  std::vector<FrameTruth> truth;
};

inline Rendered Render(const Sequence& seq, cv::Size size = {640, 480}) {
  SyntheticVideo video(TestMarker(), size);
  Rendered r{seq, {}, {}};
  for (size_t i = 0; i < seq.frames.size(); ++i) {
    FrameTruth t;
    r.frames.push_back(video.Render(seq, i, &t));
    r.truth.push_back(t);
  }
  return r;
}

inline std::vector<Played> Track(const Rendered& r, TrackerSettings settings = {}) {
  CameraTracker tracker(TestMarker(), settings);
  std::vector<Played> out;
  for (size_t i = 0; i < r.frames.size(); ++i)
    out.push_back({tracker.Process(r.frames[i], static_cast<double>(i) / r.seq.fps), r.truth[i], r.seq.frames[i]});
  return out;
}

// Plays `seq` at 640 x 480 (or `size`) through a tracker with `settings`.
inline std::vector<Played> Play(const Sequence& seq, TrackerSettings settings = {}, cv::Size size = {640, 480}) {
  return Track(Render(seq, size), settings);
}

inline bool Found(TrackingStatus s) { return s == TrackingStatus::Tracked || s == TrackingStatus::Detected; }

// A status list as text, one letter a frame: n(o pose) l(imited) d(etected) t(racked) e(xtended).
inline std::string Statuses(const std::vector<Played>& frames) {
  std::string s;
  for (auto& f : frames) s += "nldte"[static_cast<int>(f.result.status)];
  return s;
}

}  // namespace gemar::testing
