// What the app does with a camera or a video (the scenario `video` step, `gemar
// track`, the player's gem seen through a webcam) lives in a module of its own,
// libgemar_camera.so beside the executable, loaded the first time one of them is
// used: OpenCV's camera, video and picture-file modules pull in some 280 shared
// libraries, which `gemar run`, `check` and `scenes` then never load. A program
// that links the module's code itself (the tests, the benchmarks) uses it as is.
// Nothing here names an OpenCV type, so the executable needs none of its headers.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ar/image_target.h"

namespace gemar {

class World;

// A scenario's `video` step (docs/scenario-format.md).
struct VideoRequest {
  std::string file;
  std::string target;       // one marker object; "" = every marker of the gem
  std::string calibration;  // "" = from the field of view
  std::string settings;     // "" = the tracker's defaults
  int64_t frames = 0;       // at most this many (0 = all)
};

// A video being played through the camera tracker, one picture before each frame.
class VideoPlayback {
 public:
  virtual ~VideoPlayback() = default;
  // Feeds the next picture; false at the end of the video (or of its `frames`).
  virtual bool Next() = 0;
  // Whether any picture could be read.
  virtual bool readAny() const = 0;
};

// `gemar track`'s options (the same as the tracker's own TrackOptions).
struct TrackRequest {
  std::string input;  // video file or folder of pictures...
  int camera = -1;    // ...or a camera index
  bool jsonl = false;
  std::string marker = "assets/marker/gem.yaml";
  std::string calibration;
  std::string settings;
  int maxFrames = 0;  // 0 = all
};

struct CameraDriveOptions {
  int camera = -1;    // a webcam by index...
  std::string video;  // ...or a video file or folder of frames
  std::string marker = "assets/marker/gem.yaml";
  // The camera's calibration file (OpenCV YAML); "" = from the field of view.
  // One that cannot be used is a log line and the default intrinsics.
  std::string calibration;
};

// The gem seen for real in the player (app/camera/camera_drive.h has the details).
class CameraView {
 public:
  virtual ~CameraView() = default;
  // Reads and tracks the frame due at the world's game time, if any; true when a new picture came.
  virtual bool Tick() = 0;
  // The last picture read: RGB, 3 bytes a pixel, first row at the top; empty before the first.
  virtual const std::vector<uint8_t>& rgb() const = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual TrackingStatus status() const = 0;
  virtual const std::string& why() const = 0;
  virtual const std::string& name() const = 0;
  virtual int framesRead() const = 0;
  virtual int loops() const = 0;
};

struct CameraModule {
  // Opens a scenario's video; nothing, with `error` set, when the marker, the
  // settings, the calibration or the video cannot be read.
  std::unique_ptr<VideoPlayback> (*openVideo)(World& world, const VideoRequest& request, std::string& error);
  // `gemar track` and its --make-marker and --make-sequence forms: exit statuses.
  int (*track)(const TrackRequest& request, std::ostream& out, std::ostream& err);
  int (*makeMarker)(const std::string& dir, const std::string& print, std::ostream& out, std::ostream& err);
  int (*makeSequence)(const std::string& name, const std::string& out, int width, int frames, int quality,
                      std::ostream& log, std::ostream& err);
  // The player's camera or video; nothing, with `error` set, when it cannot be opened.
  std::unique_ptr<CameraView> (*openDrive)(World& world, const CameraDriveOptions& options, std::string& error);

  // The module, loaded on first use; nullptr with `error` saying why when it cannot be.
  static const CameraModule* Get(std::string& error);
};

}  // namespace gemar

// The module's one entry point.
extern "C" const gemar::CameraModule* gemar_camera_module();
