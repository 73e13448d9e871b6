// Virtual buttons seen through the camera: each button's rectangle is looked up
// in the frame under the marker's current homography and compared, cell by
// cell, with the marker picture (after matching the frame's brightness). A
// button goes pressed when most of it is covered and released when most of it
// is seen again (two thresholds, so that it does not flicker in between).
#pragma once

#include <opencv2/core.hpp>

#include <string>
#include <vector>

#include "platform/ar/camera/marker_model.h"
#include "platform/ar/camera/tracker_settings.h"

namespace gemar {

struct ButtonState {
  std::string name;
  bool enabled = true;
  bool pressed = false;
  float coverage = 0;  // covered fraction seen in the last frame it was looked at
};

struct ButtonChange {
  std::string name;
  bool pressed;
};

class ButtonWatcher {
 public:
  ButtonWatcher(const MarkerModel& marker, const TrackerSettings& settings);

  void SetButtons(std::vector<ButtonRegion> buttons);
  // A disabled button reports nothing; it comes back released.
  void SetEnabled(const std::string& name, bool enabled);
  // Looks at every enabled button in `frame` (BGR) under `h` (picture pixels to
  // frame pixels) and returns the changes.
  std::vector<ButtonChange> Watch(const cv::Mat& frame, const cv::Matx33d& h);
  // The marker is gone: pressed buttons are released.
  std::vector<ButtonChange> ReleaseAll();
  const std::vector<ButtonState>& states() const { return states_; }

 private:
  static constexpr int kCells = 4;         // cells per side of a button
  static constexpr int kSamples = 6;       // samples per side of a cell
  float Coverage(const cv::Mat& frame, const cv::Matx33d& h, size_t button, const cv::Vec3f& gain) const;
  cv::Vec3f Gain(const cv::Mat& frame, const cv::Matx33d& h) const;

  const MarkerModel& marker_;
  const TrackerSettings& settings_;
  cv::Mat reference_;  // the picture, lightly blurred, float BGR
  std::vector<ButtonRegion> buttons_;
  std::vector<ButtonState> states_;
  std::vector<cv::Point2f> gainPoints_;  // picture points outside every button, for the brightness match
};

}  // namespace gemar
