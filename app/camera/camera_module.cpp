// The camera module's entry point: the app's camera and video work on the
// camera tracker, behind the plain interface of camera_module.h.
#include "app/camera/camera_module.h"

#include <optional>

#include "app/camera/camera_drive.h"
#include "platform/ar/camera/camera_feed.h"
#include "platform/ar/camera/frame_source.h"
#include "platform/ar/camera/track_session.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

// Plays one video for a scenario: each Next reads a picture, feeds it to the tracker and traces
// what changed. feed_ is built from tracker_, so tracker_ must stay declared above it.
class VideoRun : public VideoPlayback {
 public:
  VideoRun(World& world, MarkerModel marker, const TrackerSettings& settings,
           std::optional<CameraIntrinsics> calibration, const std::string& target, int64_t limit)
      : world_(world), tracker_(std::move(marker), settings, calibration), feed_(world, tracker_, target), limit_(limit) {}

  bool Open(const std::string& file, std::string& error) { return source_.Open(file, error); }

  bool Next() override {
    // A limit of 0 means no limit. With a limit of 3, the calls at n_ 0, 1 and 2 read a picture
    // and the fourth returns false without touching the source.
    if (limit_ != 0 && n_ >= limit_) return false;
    cv::Mat frame;
    std::string problem;
    FrameSource::Next next = source_.Read(frame, problem);
    if (next == FrameSource::Next::End) return false;
    // An unreadable picture is traced but still fed and counted, so later frame numbers keep
    // matching their place in the video.
    if (next == FrameSource::Next::Unreadable) world_.trace().Add("video", {{"frame", n_}, {"problem", problem}});
    // Status changes and button presses go into the trace, so that a run says
    // what the tracker saw; the frame times are the run's own clock.
    TrackResult r = feed_.Feed(frame, world_.time().time);
    // last_ is empty before the first picture, so the first status is traced whatever it is; after
    // that only a change is.
    if (!last_ || *last_ != r.status)
      world_.trace().Add("video", {{"frame", n_}, {"status", std::string(EnumName(r.status))}});
    last_ = r.status;
    for (const ButtonChange& c : r.buttonChanges)
      world_.trace().Add("video", {{"frame", n_}, {"button", c.name}, {"pressed", c.pressed}});
    ++n_;
    return true;
  }
  bool readAny() const override { return last_.has_value(); }

 private:
  World& world_;
  FrameSource source_;
  CameraTracker tracker_;
  CameraFeed feed_;
  int64_t limit_;
  std::optional<TrackingStatus> last_;
  int64_t n_ = 0;
};

std::unique_ptr<VideoPlayback> OpenVideo(World& world, const VideoRequest& r, std::string& error) {
  MarkerModel marker;
  TrackerSettings settings;
  // Stays empty when the request names no calibration file, which leaves the tracker to its field
  // of view.
  std::optional<CameraIntrinsics> calibration;
  if (!LoadMarker(world.options().assetsDir + "/marker/gem.yaml", marker, error)) return nullptr;
  if (!r.settings.empty() && !LoadTrackerSettings(r.settings, settings, error)) return nullptr;
  if (!r.calibration.empty()) {
    CameraIntrinsics c;
    if (!LoadCalibration(r.calibration, c, error)) return nullptr;
    calibration = c;
  }
  // The marker is moved into the run, so it must not be used below this line.
  auto video = std::make_unique<VideoRun>(world, std::move(marker), settings, calibration, r.target, r.frames);
  if (!video->Open(r.file, error)) return nullptr;
  return video;
}

int Track(const TrackRequest& r, std::ostream& out, std::ostream& err) {
  TrackOptions o;
  o.input = r.input;
  o.camera = r.camera;
  o.jsonl = r.jsonl;
  o.marker = r.marker;
  o.calibration = r.calibration;
  o.settings = r.settings;
  o.maxFrames = r.maxFrames;
  return RunTrack(o, out, err);
}

std::unique_ptr<CameraView> OpenDrive(World& world, const CameraDriveOptions& options, std::string& error) {
  return CameraDrive::Open(world, options, error);
}

// Filled by position: the order must follow the fields of CameraModule.
const CameraModule kModule{OpenVideo, Track, MakeMarkerFiles, MakeSequenceFiles, OpenDrive};

}  // namespace

}  // namespace gemar

// C linkage keeps the symbol's name unmangled, so it can be looked up by this plain name. The
// caller gets a pointer to a static table and must not delete it.
extern "C" const gemar::CameraModule* gemar_camera_module() { return &gemar::kModule; }
