// The gem seen for real in the player: a webcam, a video file or a folder of
// frames played through the camera tracker, whose reports reach the app as the
// simulated gem's would. Open it before the window; each frame, Tick reads the
// next picture (a video is paced by the game clock and starts again at its
// end), tracks it and keeps it as RGB bytes for the AR view's background.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/camera/camera_module.h"
#include "platform/ar/camera/camera_feed.h"
#include "platform/ar/camera/camera_tracker.h"
#include "platform/ar/camera/frame_source.h"

namespace gemar {

class World;

// The vertical field of view, in degrees, that a screen of `screenAspect` (width
// / height) shows of a camera picture drawn centred to cover it (the picture's
// excess is cropped). The AR camera gets it, so that content drawn on the gem
// lines up with the gem in the picture.
double CoveredFieldOfView(const CameraIntrinsics& camera, double screenAspect);

class CameraDrive : public CameraView {
 public:
  // Opens the source and the marker; nothing with `error` set (which says what
  // could not be opened and why) when either fails. A camera's torch and focus
  // are handed to the world's camera device. A calibration file that cannot be
  // used (malformed, a focal length that is not positive, for pictures of
  // another size than the first one read) is a warning in the log naming the
  // file and the field, and the tracker keeps its default intrinsics.
  static std::unique_ptr<CameraDrive> Open(World& world, const CameraDriveOptions& options, std::string& error);

  // Reads and tracks the frame due at the world's game time, if any; true when
  // a new picture came. The main camera takes the picture's field of view.
  // Reports go to the tracker; status changes, unreadable
  // frames and virtual-button changes go into the trace as `video` events.
  bool Tick() override;

  // The last picture read: RGB, 3 bytes a pixel, first row at the top; empty before the first.
  const std::vector<uint8_t>& rgb() const override { return rgb_; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  // The last frame's status (no pose before the first) and why, when it is not tracked.
  TrackingStatus status() const override { return status_; }
  const std::string& why() const override { return why_; }
  // "camera 0" or the video's path, for the panel.
  const std::string& name() const override { return name_; }
  int framesRead() const override { return total_; }
  // How many times a video has started again from its beginning.
  int loops() const override { return loops_; }
  // The intrinsics the tracker used for the last picture.
  const CameraIntrinsics& camera() const { return tracker_.camera(); }

 private:
  CameraDrive(World& world, MarkerModel marker, CameraDriveOptions options);

  World& world_;
  CameraDriveOptions options_;
  std::string name_;
  FrameSource source_;
  CameraTracker tracker_;
  CameraFeed feed_;
  std::vector<uint8_t> rgb_;
  int width_ = 0, height_ = 0;
  std::optional<TrackingStatus> lastTraced_;
  TrackingStatus status_ = TrackingStatus::NoPose;
  std::string why_;
  int read_ = 0;           // frames read since the source was opened (this loop)
  int total_ = 0;          // frames read in all
  int loops_ = 0;
  double startedAt_ = 0;   // game time at which this loop began
  bool ended_ = false;     // a video that cannot start again: the last picture stays
  CameraIntrinsics calibration_;        // read from options_.calibration...
  bool calibrationUnchecked_ = false;   // ...and not yet held against a picture's size
};

}  // namespace gemar
