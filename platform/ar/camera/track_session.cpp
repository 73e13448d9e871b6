/*
 * Runs the marker tracker over a camera or recorded input and prints one line per frame, as JSON
 * or plain text, and also writes the marker's picture files and synthetic test sequences. In the
 * tracking run everything that can fail at setup (marker, settings, calibration, source) is loaded
 * before the tracker is built; then each frame is read, checked for size, tracked and printed in
 * that order. The three entry points return 0 on success and 2 on failure, with the reason on the
 * error stream.
 */
#include "platform/ar/camera/track_session.h"

#include <fmt/format.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <filesystem>

#include "platform/ar/camera/frame_source.h"
#include "platform/ar/camera/gem_marker_image.h"
#include "platform/ar/camera/synthetic_video.h"
#include "platform/core/trace.h"

namespace gemar {

// The pose fields appear only when the result has a pose, so a reader must not expect them on each
// line. In JSON the buttons object is always present, even empty; the text form leaves it out when
// no button is enabled.
std::string TrackLine(int frame, double seconds, const TrackResult& r, const ButtonWatcher& buttons, bool json) {
  Vec3 p = r.pose.position, e = math::ToEuler(r.pose.rotation);
  std::string status = EnumName(r.status);
  if (json) {
    std::string line = fmt::format("{{\"frame\": {}, \"time\": {:.3f}, \"status\": \"{}\"", frame, seconds, status);
    if (r.hasPose)
      line += fmt::format(", \"position\": [{:.4f}, {:.4f}, {:.4f}], \"rotation\": [{:.2f}, {:.2f}, {:.2f}]", p.x, p.y,
                          p.z, e.x, e.y, e.z);
    line += fmt::format(", \"inliers\": {}, \"buttons\": {{", r.inliers);
    bool first = true;
    for (const ButtonState& b : buttons.states()) {
      // Disabled buttons are skipped, so the comma depends on whether one was already written, not
      // on the position in the list.
      if (!b.enabled) continue;
      line += fmt::format("{}{}: {}", first ? "" : ", ", JsonQuote(b.name), b.pressed ? "true" : "false");
      first = false;
    }
    line += "}";
    if (!r.why.empty()) line += ", \"why\": " + JsonQuote(r.why);
    return line + "}";
  }
  std::string line = fmt::format("{} {:.3f} {}", frame, seconds, status);
  if (r.hasPose)
    line += fmt::format(" position=({:.4f}, {:.4f}, {:.4f}) rotation=({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z, e.x, e.y, e.z);
  line += fmt::format(" inliers={}", r.inliers);
  std::string list;
  for (const ButtonState& b : buttons.states())
    if (b.enabled) list += fmt::format("{}{}:{}", list.empty() ? "" : ",", b.name, b.pressed ? "pressed" : "released");
  if (!list.empty()) line += " buttons=" + list;
  if (!r.why.empty()) line += " why=" + JsonQuote(r.why);
  return line;
}

// Stands in for TrackLine when a frame has a problem: same frame and time fields, status fixed to
// no_pose, and no pose, inliers or buttons.
std::string ProblemLine(int frame, double seconds, const std::string& problem, bool json) {
  if (json)
    return fmt::format("{{\"frame\": {}, \"time\": {:.3f}, \"status\": \"no_pose\", \"problem\": {}}}", frame, seconds,
                       JsonQuote(problem));
  return fmt::format("{} {:.3f} no_pose problem={}", frame, seconds, JsonQuote(problem));
}

int RunTrack(const TrackOptions& o, std::ostream& out, std::ostream& err) {
  MarkerModel marker;
  std::string error;
  if (!LoadMarker(o.marker, marker, error)) {
    err << error << "\n";
    return 2;
  }
  TrackerSettings settings;
  if (!o.settings.empty() && !LoadTrackerSettings(o.settings, settings, error)) {
    err << error << "\n";
    return 2;
  }
  // Stays empty without a calibration file; the tracker is then given none and the size check in
  // the loop is skipped.
  std::optional<CameraIntrinsics> calibration;
  if (!o.calibration.empty()) {
    CameraIntrinsics c;
    if (!LoadCalibration(o.calibration, c, error)) {
      err << error << "\n";
      return 2;
    }
    calibration = c;
  }
  FrameSource source;
  // Camera numbers start at 0, so a negative one means the input path is used instead.
  bool opened = o.camera >= 0 ? source.OpenCamera(o.camera, error) : source.Open(o.input, error);
  if (!opened) {
    err << error << "\n";
    return 2;
  }
  CameraTracker tracker(std::move(marker), settings, calibration);
  // Frame times: the source's rate, or 30 per second when it does not say.
  double fps = source.fps() > 0 && source.fps() < 1000 ? source.fps() : 30.0;
  int played = 0;
  cv::Size size;  // of the frames so far
  // A limit of 0 or less plays to the end of the source. Frames with a problem also use up a
  // number, which keeps times in step: at 30 per second, frame 45 is at 1.500 s.
  for (int frame = 0; o.maxFrames <= 0 || frame < o.maxFrames; ++frame) {
    cv::Mat image;
    std::string problem;
    FrameSource::Next next = source.Read(image, problem);
    if (next == FrameSource::Next::End) break;
    double t = frame / fps;
    if (next == FrameSource::Next::Frame && !image.empty()) {
      bool first = size.empty();
      if (!first && image.size() != size)
        problem = fmt::format("the frames changed size from {} x {} to {} x {}", size.width, size.height, image.cols,
                              image.rows);
      size = image.size();
      // Checked on each frame, so after a change to a size that does not fit, the later frames
      // report it too.
      if (calibration && !CalibrationFits(*calibration, o.calibration, size, error)) {
        // The first frame shows a wrong calibration file; a later change of size is that frame's problem.
        if (first) {
          err << error << "\n";
          return 2;
        }
        problem = error;
        // An emptied picture keeps the tracker from working out a pose with intrinsics that do not
        // fit this size.
        image.release();
      }
    }
    // Called for problem frames too, possibly with an empty picture; their result is dropped and
    // the problem printed instead.
    TrackResult r = tracker.Process(image, t);
    if (!problem.empty()) out << ProblemLine(frame, t, problem, o.jsonl) << "\n";
    else out << TrackLine(frame, t, r, tracker.buttons(), o.jsonl) << "\n";
    ++played;
  }
  out.flush();
  if (played == 0) {
    err << (o.camera >= 0 ? "camera " + std::to_string(o.camera) : o.input) << ": no frame could be read\n";
    return 2;
  }
  return 0;
}

int MakeMarkerFiles(const std::string& dir, const std::string& print, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  // Taking the error code keeps this from throwing; a folder that could not be made shows up when
  // the picture is written below.
  std::filesystem::create_directories(dir, ec);
  MarkerModel m = GemMarker();
  std::string error;
  std::string png = dir + "/gem.png", cache = dir + "/gem.features.yml.gz";
  if (!cv::imwrite(png, m.image, {cv::IMWRITE_PNG_COMPRESSION, 9})) {
    err << png << ": cannot write the picture\n";
    return 2;
  }
  if (!SaveReferenceFeatures(cache, m.features, FeatureKey(m.grey), error)) {
    err << error << "\n";
    return 2;
  }
  // 100 mm at 300 dpi, drawn at that size (not enlarged), with a white margin to cut along.
  constexpr double kDpi = 300;
  // 100 / 25.4 * 300 = 1181.1, so 1181 pixels; the 6 mm margin becomes 71, making the sheet 1323
  // pixels wide.
  int width = static_cast<int>(std::lround(100.0 / 25.4 * kDpi));
  cv::Mat picture = DrawGemMarker(width), sheet;
  int margin = static_cast<int>(std::lround(6.0 / 25.4 * kDpi));
  cv::copyMakeBorder(picture, sheet, margin, margin, margin, margin, cv::BORDER_CONSTANT, cv::Scalar::all(255));
  if (!WritePngWithDpi(print, sheet, kDpi, error)) {
    err << error << "\n";
    return 2;
  }
  out << "wrote " << png << ", " << cache << " (" << m.features.points.size() << " features) and " << print << "\n";
  return 0;
}

int MakeSequenceFiles(const std::string& name, const std::string& out, int width, int frames, int quality,
                      std::ostream& log, std::ostream& err) {
  auto names = SequenceNames();
  // Unknown names stop here, before anything is rendered, and the message lists the valid ones.
  if (std::find(names.begin(), names.end(), name) == names.end()) {
    std::string list;
    for (auto& n : names) list += (list.empty() ? "" : ", ") + n;
    err << "no sequence \"" << name << "\" (one of: " << list << ")\n";
    return 2;
  }
  // The video keeps a reference to this marker, not a copy, so it must outlive the video.
  MarkerModel m = GemMarker();
  int w = width > 0 ? width : 640;
  // Frames are 4:3, with the height rounded down: the default 640 gives 480.
  SyntheticVideo video(m, {w, w * 3 / 4});
  std::string error;
  Sequence seq = MakeSequence(name, frames);
  if (!WriteSequence(video, seq, out, error, quality)) {
    err << error << "\n";
    return 2;
  }
  // The count comes from the sequence itself, since a requested length of 0 means its default.
  log << "wrote " << seq.frames.size() << " frames of " << name << " to " << out << " and " << TruthFileFor(out) << "\n";
  return 0;
}

}  // namespace gemar
