// The camera tracker: finds the marker in each video frame and says where it is.
// Detection matches corner features (binary descriptors) against the marker's
// reference features and fits a homography robustly; then optical flow follows
// the found points from frame to frame, with a fresh detection every few frames.
// The pose (metres, relative to the camera) comes from the homography and the
// camera's intrinsics and is smoothed by a one-euro filter. Each frame gets one
// status:
//   detected  - found by a detection in this frame after not being shown;
//   tracked   - a pose from at least minTrackedInliers points that spread
//               over at least minInlierSpread of the picture;
//   limited   - the pose is held because too few points agree (at least
//               minLimitedInliers), or the frame is too dark or blurred; at
//               most limitedHoldSeconds after the last good pose;
//   extended  - the marker left the view or is covered: the pose is carried on
//               from the camera's own motion, seen in the rest of the picture,
//               for at most extendedSeconds (extendedTracking on);
//   no pose   - none of these.
// Virtual buttons are watched while the pose comes from the current frame.
// OpenCV runs on one thread here: results are the same on every run.
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>

#include <optional>
#include <string>
#include <vector>

#include "platform/ar/camera/button_watcher.h"
#include "platform/ar/camera/camera_intrinsics.h"
#include "platform/ar/camera/marker_model.h"
#include "platform/ar/camera/marker_pose.h"
#include "platform/ar/camera/one_euro_filter.h"
#include "platform/ar/camera/tracker_settings.h"
#include "platform/ar/image_target.h"

namespace gemar {

struct TrackResult {
  TrackingStatus status = TrackingStatus::NoPose;
  bool hasPose = false;
  MarkerPose pose;             // smoothed (when smoothing is on)
  MarkerPose rawPose;          // as measured or carried, before smoothing
  int inliers = 0;             // points that agree with the marker's homography
  bool detection = false;      // a detection ran in this frame
  std::string why;             // for limited and no pose: the reason, in words
  float brightness = 0;        // mean grey of the frame, 0-255
  float sharpness = 0;         // Laplacian energy over contrast, where the marker is (or over the frame)
  std::vector<ButtonChange> buttonChanges;
};

class CameraTracker {
 public:
  CameraTracker(MarkerModel marker, TrackerSettings settings = {},
                std::optional<CameraIntrinsics> calibration = std::nullopt);
  CameraTracker(const CameraTracker&) = delete;

  // One frame (BGR or grey, 8 bits) taken at `seconds`. An empty or unusable
  // frame gives no pose, with the reason.
  TrackResult Process(const cv::Mat& frame, double seconds);
  // Forgets the marker (the next frame starts from a detection).
  void Reset();

  ButtonWatcher& buttons() { return buttons_; }
  const MarkerModel& marker() const { return marker_; }
  const TrackerSettings& settings() const { return settings_; }
  // The intrinsics in use for the last frame's size.
  const CameraIntrinsics& camera() const { return camera_; }

 private:
  struct Fit {
    int inliers = 0;
    cv::Matx33d h = cv::Matx33d::eye();
    std::vector<cv::Point2f> ref, cur;  // the agreeing points: on the picture, in the frame
  };
  void PrepareCamera(cv::Size size);
  std::vector<cv::Point2f> Undistort(const std::vector<cv::Point2f>& pts) const;
  // The share of the picture that the points' hull covers.
  double Spread(const std::vector<cv::Point2f>& ref) const;
  bool Plausible(const cv::Matx33d& h, cv::Size frame) const;
  Fit FitPoints(std::vector<cv::Point2f>& ref, std::vector<cv::Point2f>& cur, double pixels, cv::Size frame) const;
  Fit FollowMarker(const std::vector<cv::Mat>& pyramid, const cv::Mat& grey);
  Fit Detect(const cv::Mat& grey);
  // `levels`: pyramid levels of the flow (0 when `h` is already close);
  // `seen`: frame points known to lie on the uncovered marker, where its
  // brightness is matched; `points`: the most corners tried.
  Fit Refine(const cv::Mat& grey, const cv::Matx33d& h, int levels = 2, const std::vector<cv::Point2f>& seen = {},
             size_t points = 120);
  bool FollowBackground(const std::vector<cv::Mat>& pyramid, cv::Size size, cv::Matx33d& motion);
  // From a frame's half-size picture, around the marker where `marker` puts it.
  void SeedBackground(const cv::Mat& half, const cv::Matx33d* marker);
  void Lose();

  MarkerModel marker_;
  TrackerSettings settings_;
  std::optional<CameraIntrinsics> calibration_;
  CameraIntrinsics camera_;
  double scale_ = 1;  // frame width / 640, for pixel thresholds
  std::vector<cv::Mat> greyLevels_;  // the picture in grey, each level half the one before
  cv::Ptr<cv::ORB> orb_;
  ButtonWatcher buttons_;
  PoseFilter filter_;

  std::vector<cv::Mat> prevPyr_;  // the last frame's image pyramid, from its half-size picture
  cv::Size prevSize_;
  std::vector<cv::Point2f> refPts_, curPts_;  // followed marker points: on the picture, in the last frame
  std::vector<cv::Point2f> bgPts_;            // followed points of the rest of the picture
  int bgAge_ = 0;
  cv::Matx33d h_ = cv::Matx33d::eye();        // the marker's homography in the last frame (undistorted)
  TrackingStatus last_ = TrackingStatus::NoPose;
  MarkerPose held_;                           // the last reported raw pose
  double lastSeconds_ = 0;
  double lastGood_ = -1;                      // time of the last pose from enough points
  int sinceDetect_ = 0;
};

}  // namespace gemar
