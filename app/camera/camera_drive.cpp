#include "app/camera/camera_drive.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

#include "platform/ar/camera_device.h"
#include "platform/render/camera.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

// A source that does not say its rate (a folder of frames, some cameras) is played at this one.
constexpr double kDefaultFps = 30;

// A calibration the player cannot use is no reason to stop playing: it says
// why in one line and the tracker keeps the intrinsics of its field of view.
void RefuseCalibration(World& world, const std::string& error) {
  world.log().Warning("the camera's calibration is not used, the default intrinsics are: " + error);
}

}  // namespace

double CoveredFieldOfView(const CameraIntrinsics& camera, double screenAspect) {
  double w = camera.size.width, h = camera.size.height;
  double fx = camera.matrix(0, 0), fy = camera.matrix(1, 1);
  if (w <= 0 || h <= 0 || fx <= 0 || fy <= 0 || screenAspect <= 0) return 60;
  // The picture's height fills the screen when the picture is the wider of the
  // two; otherwise its width does, and the screen shows less of it vertically.
  double tanHalfY = w / h >= screenAspect ? h / (2 * fy) : w / (2 * fx) / screenAspect;
  return 2 * std::atan(tanHalfY) * 180 / 3.14159265358979323846;
}

CameraDrive::CameraDrive(World& world, MarkerModel marker, CameraDriveOptions options)
    : world_(world), options_(std::move(options)), tracker_(std::move(marker)), feed_(world, tracker_) {}

std::unique_ptr<CameraDrive> CameraDrive::Open(World& world, const CameraDriveOptions& options, std::string& error) {
  MarkerModel marker;
  if (!LoadMarker(options.marker, marker, error)) {
    error = "cannot load the gem's marker: " + error;
    return nullptr;
  }
  std::unique_ptr<CameraDrive> drive(new CameraDrive(world, std::move(marker), options));
  bool camera = options.video.empty();
  drive->name_ = camera ? "camera " + std::to_string(options.camera) : options.video;
  std::string why;
  bool opened = camera ? drive->source_.OpenCamera(options.camera, why) : drive->source_.Open(options.video, why);
  if (!opened) {
    error = why;
    return nullptr;
  }
  if (!options.calibration.empty()) {
    CameraIntrinsics c;
    std::string why;
    if (LoadCalibration(options.calibration, c, why)) drive->tracker_.UseCalibration(c);
    else RefuseCalibration(world, why);
    drive->calibration_ = c;
    drive->calibrationUnchecked_ = why.empty();
  }
  // Torch and focus requests of the app reach the webcam; a video has no controls.
  if (auto control = drive->source_.control()) world.cameraDevice().SetControl(control);
  drive->startedAt_ = world.time().time;
  return drive;
}

bool CameraDrive::Tick() {
  if (ended_) return false;
  double now = world_.time().time;
  bool camera = options_.video.empty();
  if (!camera) {
    // A video keeps its own pace on the game clock: a frame is due 1/fps after
    // the one before. At most one a frame, so a slow player plays it slower
    // rather than skipping what the tracker should see.
    double fps = source_.fps() > 0 && source_.fps() < 1000 ? source_.fps() : kDefaultFps;
    if (now + 1e-9 < startedAt_ + read_ / fps) return false;
  }
  cv::Mat frame;
  std::string problem;
  FrameSource::Next next = source_.Read(frame, problem);
  if (next == FrameSource::Next::End) {
    std::string why;
    // A video starts again from its first frame; the cut is no motion to follow.
    if (camera || read_ == 0 || !source_.Open(options_.video, why)) {
      ended_ = true;
      world_.trace().Add("video", {{"frame", int64_t{total_}},
                                   {"problem", camera ? std::string("the camera gives no more pictures")
                                                      : why.empty() ? std::string("the video has no frame to play") : why}});
      return false;
    }
    ++loops_;
    read_ = 0;
    startedAt_ = now;
    tracker_.Reset();
    next = source_.Read(frame, problem);
    if (next == FrameSource::Next::End) {
      ended_ = true;
      return false;
    }
  }
  int64_t n = total_;
  ++read_;
  ++total_;
  if (next == FrameSource::Next::Unreadable) world_.trace().Add("video", {{"frame", n}, {"problem", problem}});
  // Whether the calibration is for this camera's pictures shows with the first one.
  if (calibrationUnchecked_ && !frame.empty()) {
    calibrationUnchecked_ = false;
    std::string why;
    if (!CalibrationFits(calibration_, options_.calibration, frame.size(), why)) {
      RefuseCalibration(world_, why);
      tracker_.UseCalibration(std::nullopt);
    }
  }
  TrackResult r = feed_.Feed(frame, now);
  if (Camera* main = Camera::main(world_)) {
    const WorldOptions& o = world_.options();
    main->fieldOfView = static_cast<float>(CoveredFieldOfView(tracker_.camera(), double(o.screenWidth) / o.screenHeight));
  }
  status_ = r.status;
  why_ = r.why;
  if (!lastTraced_ || *lastTraced_ != r.status)
    world_.trace().Add("video", {{"frame", n}, {"status", std::string(EnumName(r.status))}});
  lastTraced_ = r.status;
  for (const ButtonChange& c : r.buttonChanges)
    world_.trace().Add("video", {{"frame", n}, {"button", c.name}, {"pressed", c.pressed}});
  if (frame.empty()) return false;
  cv::Mat rgb;
  if (frame.channels() == 1) cv::cvtColor(frame, rgb, cv::COLOR_GRAY2RGB);
  else if (frame.channels() == 4) cv::cvtColor(frame, rgb, cv::COLOR_BGRA2RGB);
  else cv::cvtColor(frame, rgb, cv::COLOR_BGR2RGB);
  if (!rgb.isContinuous()) rgb = rgb.clone();
  width_ = rgb.cols;
  height_ = rgb.rows;
  rgb_.assign(rgb.data, rgb.data + rgb.total() * rgb.elemSize());
  return true;
}

}  // namespace gemar
