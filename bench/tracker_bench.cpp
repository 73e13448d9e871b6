// The camera tracker at 640 x 480 on one core, on the synthetic sequences and
// conditions: milliseconds per frame for a detection (the marker searched for
// from scratch) and for tracking (optical flow from the last frame, with the
// re-detection every few frames that tracking includes), each against a
// baseline measured in the same run: converting the same frame to grey.
// Counters: detect_ms and track_ms (goals: at most 10 and at most 1), their
// ratios to the baseline, and per condition the largest pose errors while
// tracked (NAME_pct: per cent of the marker's width; NAME_deg: degrees) and
// the share of frames with a measured pose (NAME_measured). Conditions beyond
// the named sequences: `lens` (a barrel lens, k1 = -0.1, stated in the
// calibration), `lens_unstated` (the same frames without it) and `photo`
// (the tilt sequence in a photograph-like scene).
#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>

#include <chrono>
#include <optional>

#include "platform/ar/camera/camera_tracker.h"
#include "platform/ar/camera/synthetic_video.h"

namespace gemar {
namespace {

using Clock = std::chrono::steady_clock;

const MarkerModel& Marker() {
  static const MarkerModel m = GemMarker();
  return m;
}

// Every named sequence at full length, and the extra conditions, rendered once.
struct Footage {
  std::vector<std::string> names;
  std::vector<Sequence> sequences;
  std::vector<std::optional<CameraIntrinsics>> calibration;
  std::vector<std::vector<cv::Mat>> frames;
  std::vector<std::vector<FrameTruth>> truth;
};

const Footage& Frames() {
  static const Footage f = [] {
    Footage out;
    auto add = [&](const std::string& name, const Sequence& seq, const SyntheticVideo& video, bool stated) {
      out.names.push_back(name);
      out.frames.emplace_back();
      out.truth.emplace_back();
      for (size_t i = 0; i < seq.frames.size(); ++i) {
        FrameTruth t;
        out.frames.back().push_back(video.Render(seq, i, &t));
        out.truth.back().push_back(t);
      }
      out.sequences.push_back(seq);
      out.calibration.push_back(stated ? std::optional<CameraIntrinsics>(video.camera()) : std::nullopt);
    };
    SyntheticVideo video(Marker());
    for (const std::string& name : SequenceNames()) add(name, MakeSequence(name), video, false);
    SyntheticVideo lens(Marker(), {640, 480}, Scenery{60, 1, -0.1, false});
    Sequence approach = MakeSequence("approach");
    add("lens", approach, lens, true);
    out.names.push_back("lens_unstated");
    out.sequences.push_back(approach);
    out.frames.push_back(out.frames.back());
    out.truth.push_back(out.truth.back());
    out.calibration.emplace_back();
    SyntheticVideo photo(Marker(), {640, 480}, Scenery{60, 3, 0, true});
    add("photo", MakeSequence("tilt"), photo, false);
    return out;
  }();
  return f;
}

double GreySeconds(const cv::Mat& frame) {
  cv::Mat grey;
  auto t0 = Clock::now();
  cv::cvtColor(frame, grey, cv::COLOR_BGR2GRAY);
  benchmark::DoNotOptimize(grey.data);
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_Detection(benchmark::State& state) {
  const Footage& f = Frames();
  double seconds = 0, baseline = 0;
  int64_t frames = 0, found = 0;
  for (auto _ : state) {
    for (size_t s = 0; s < f.frames.size(); ++s) {
      CameraTracker tracker(Marker(), {}, f.calibration[s]);
      for (size_t i = 0; i < f.frames[s].size(); i += 7) {
        tracker.Reset();
        auto t0 = Clock::now();
        TrackResult r = tracker.Process(f.frames[s][i], 0);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        baseline += GreySeconds(f.frames[s][i]);
        found += r.hasPose;
        ++frames;
      }
    }
  }
  state.counters["detect_ms"] = seconds / frames * 1e3;
  state.counters["ratio_to_grey"] = seconds / baseline;
  state.counters["found_share"] = static_cast<double>(found) / frames;
}
BENCHMARK(BM_Detection)->Unit(benchmark::kMillisecond)->Iterations(1);

void Tracking(benchmark::State& state, int redetectInterval) {
  const Footage& f = Frames();
  TrackerSettings settings;
  settings.redetectInterval = redetectInterval;
  double seconds = 0, baseline = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    for (size_t s = 0; s < f.frames.size(); ++s) {
      double worstPosition = 0, worstRotation = 0;
      int measured = 0;
      CameraTracker tracker(Marker(), settings, f.calibration[s]);
      TrackResult first = tracker.Process(f.frames[s][0], 0);  // the first detection is not tracking
      measured += first.status == TrackingStatus::Detected;
      for (size_t i = 1; i < f.frames[s].size(); ++i) {
        auto t0 = Clock::now();
        TrackResult r = tracker.Process(f.frames[s][i], i / f.sequences[s].fps);
        double dt = std::chrono::duration<double>(Clock::now() - t0).count();
        measured += r.status == TrackingStatus::Tracked || r.status == TrackingStatus::Detected;
        if (r.status != TrackingStatus::Tracked) continue;  // time and errors of tracked frames
        seconds += dt;
        baseline += GreySeconds(f.frames[s][i]);
        ++frames;
        worstPosition = std::max(worstPosition, PositionError(r.pose, f.truth[s][i].pose) / Marker().width * 100);
        worstRotation = std::max(worstRotation, RotationError(r.pose, f.truth[s][i].pose));
      }
      state.counters[f.names[s] + "_pct"] = worstPosition;
      state.counters[f.names[s] + "_deg"] = worstRotation;
      state.counters[f.names[s] + "_measured"] = static_cast<double>(measured) / static_cast<double>(f.frames[s].size());
    }
  }
  state.counters["track_ms"] = seconds / frames * 1e3;
  state.counters["ratio_to_grey"] = seconds / baseline;
}

// Tracking as it runs: a fresh detection every 10 frames included.
void BM_Tracking(benchmark::State& state) { Tracking(state, TrackerSettings{}.redetectInterval); }
BENCHMARK(BM_Tracking)->Unit(benchmark::kMillisecond)->Iterations(1);

// Optical flow and refinement alone, without the periodic detections.
void BM_TrackingFlowOnly(benchmark::State& state) { Tracking(state, 1000000); }
BENCHMARK(BM_TrackingFlowOnly)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace gemar
