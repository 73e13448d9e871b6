// From the camera tracker to the engine: each frame's result becomes a marker
// report (status, pose relative to the AR camera) for every marker object of
// the scene that names this marker, and each virtual-button change becomes a
// press or release report; the engine delivers them at its tracker phase, just
// as it does simulated reports. The virtual buttons watched are those under the
// marker objects (their buttonName and rect); disabled or inactive ones report
// nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/ar/camera/camera_tracker.h"

namespace gemar {

class World;

class CameraFeed {
 public:
  // `target`: the path of one marker object; "" = every marker object whose
  // `marker` is the tracker's marker name.
  CameraFeed(World& world, CameraTracker& tracker, std::string target = "");

  // Tracks one frame taken at `seconds` and queues its reports.
  TrackResult Feed(const cv::Mat& frame, double seconds);

 private:
  std::vector<std::string> Targets() const;
  void SyncButtons(const std::vector<std::string>& targets);

  World& world_;
  CameraTracker& tracker_;
  std::string target_;
  std::vector<ButtonRegion> buttons_;  // the regions last handed to the tracker
  bool synced_ = false;
};

}  // namespace gemar
