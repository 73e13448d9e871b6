// The camera tracker at 640 x 480 on one core, on the synthetic sequences:
// milliseconds per frame for a detection (the marker searched for from scratch)
// and for tracking (optical flow from the last frame, with the re-detection
// every few frames that tracking includes), each against a baseline measured in
// the same run: converting the same frame to grey. Counters: detect_ms and
// track_ms (goals: under 20 and under 5), their ratios to the baseline, and per
// sequence the largest pose errors while tracked (NAME_pct: per cent of the
// marker's width; NAME_deg: degrees).
#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>

#include <chrono>

#include "platform/ar/camera/camera_tracker.h"
#include "platform/ar/camera/synthetic_video.h"

namespace gemar {
namespace {

using Clock = std::chrono::steady_clock;

const MarkerModel& Marker() {
  static const MarkerModel m = GemMarker();
  return m;
}

// Every named sequence at full length, rendered once.
struct Footage {
  std::vector<Sequence> sequences;
  std::vector<std::vector<cv::Mat>> frames;
  std::vector<std::vector<FrameTruth>> truth;
};

const Footage& Frames() {
  static const Footage f = [] {
    Footage out;
    SyntheticVideo video(Marker());
    for (const std::string& name : SequenceNames()) {
      Sequence seq = MakeSequence(name);
      out.frames.emplace_back();
      out.truth.emplace_back();
      for (size_t i = 0; i < seq.frames.size(); ++i) {
        FrameTruth t;
        out.frames.back().push_back(video.Render(seq, i, &t));
        out.truth.back().push_back(t);
      }
      out.sequences.push_back(std::move(seq));
    }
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
  CameraTracker tracker(Marker());
  double seconds = 0, baseline = 0;
  int64_t frames = 0, found = 0;
  for (auto _ : state) {
    for (size_t s = 0; s < f.frames.size(); ++s)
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
      CameraTracker tracker(Marker(), settings);
      tracker.Process(f.frames[s][0], 0);  // the first detection is not tracking
      for (size_t i = 1; i < f.frames[s].size(); ++i) {
        auto t0 = Clock::now();
        TrackResult r = tracker.Process(f.frames[s][i], i / f.sequences[s].fps);
        double dt = std::chrono::duration<double>(Clock::now() - t0).count();
        if (r.status != TrackingStatus::Tracked) continue;  // time and errors of tracked frames
        seconds += dt;
        baseline += GreySeconds(f.frames[s][i]);
        ++frames;
        worstPosition = std::max(worstPosition, PositionError(r.pose, f.truth[s][i].pose) / Marker().width * 100);
        worstRotation = std::max(worstRotation, RotationError(r.pose, f.truth[s][i].pose));
      }
      state.counters[f.sequences[s].name + "_pct"] = worstPosition;
      state.counters[f.sequences[s].name + "_deg"] = worstRotation;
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
