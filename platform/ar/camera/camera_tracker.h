// The camera tracker: finds the marker in each video frame and says where it is.
// Detection matches corner features (binary descriptors) against the marker's
// reference features and fits a homography robustly; then optical flow follows
// the found points from frame to frame, the picture laid over the frame makes
// them exact, and a fresh detection comes every few frames. The pose (metres,
// relative to the camera) comes from the homography and the camera's
// intrinsics (a stated lens distortion is taken out of the picture first) and
// is smoothed by a one-euro filter. Each frame gets one status:
//   detected  - a fit accepted, found in this frame after no measured pose;
//   tracked   - a fit accepted: at least minTrackedInliers points that spread
//               over at least minInlierSpread of the picture, on a marker
//               sharp enough (judged against the picture itself);
//   limited   - no fit accepted: the last measured pose is held because too
//               few points agree (at least minLimitedInliers), or the frame is
//               too dark or the marker too blurred; at most limitedHoldSeconds
//               after the last measured pose;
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
#include "platform/ar/camera/hamming_matcher.h"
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
  float sharpness = -1;        // when judged (no trustworthy fit, marker in view): the frame's detail where the
                               // marker is over the picture's own (1: as sharp; 0: the marker is not there)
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
  // The intrinsics from the next frame on: a calibration, or none (from the field of view).
  void UseCalibration(std::optional<CameraIntrinsics> calibration);

  ButtonWatcher& buttons() { return buttons_; }
  const MarkerModel& marker() const { return marker_; }
  const TrackerSettings& settings() const { return settings_; }
  // How sharp a grey frame (without lens distortion) shows the marker where
  // the homography `h` lays it: the frame's detail there against the
  // picture's own detail laid at the same place and size (1: as sharp, 0: the
  // marker is not there). A frame is too blurred under `blurLevel`.
  // With `seen` (frame points on the uncovered marker), only around them.
  double MarkerSharpness(const cv::Mat& grey, const cv::Matx33d& h, const std::vector<cv::Point2f>& seen = {}) const;
  // The intrinsics in use for the last frame's size.
  const CameraIntrinsics& camera() const { return camera_; }

 private:
  struct Fit {
    int inliers = 0;
    bool found = false;  // by a detection, or where the camera's motion carried the marker
    double sharpness = -1;  // of the marker around the points, when the refinement measured it
    double blur = 0;        // ...and its blur, over the marker's size, when blurred (see kMostBlurShare)
    cv::Matx33d h = cv::Matx33d::eye();
    std::vector<cv::Point2f> ref, cur;  // the agreeing points: on the picture, in the frame
  };
  // The working state of one frame step.
  struct Step {
    double seconds = 0, dt = 0;
    cv::Mat bgr, grey;              // with the lens's distortion taken out
    std::vector<cv::Mat> pyramid;   // the half-size picture's, for the flow
    bool shown = false;             // the last frame had a pose
    bool measuredLast = false;      // ...from its own points (tracked, detected, limited)
    bool inView = false;            // the last homography puts most of the marker inside this frame
    bool blurred = false;           // a fit was found, on a marker too blurred to trust
    bool motionTried = false, moved = false;
    cv::Matx33d motion = cv::Matx33d::eye();  // the camera's motion since the last frame, when `moved`
  };
  // Why a frame gives no measured pose; the first that applies.
  enum class PoorView { TooDark, TooBlurred, FewPoints, NotInView };
  enum class PoseFrom { None, Fit, Held, Carried };
  struct Decision {
    TrackingStatus status = TrackingStatus::NoPose;
    PoseFrom from = PoseFrom::None;
    MarkerPose raw;
    cv::Matx33d h = cv::Matx33d::eye();
    std::string why;
  };
  // The picture laid over the frame where a homography puts it, around its place.
  struct Laid {
    cv::Rect box;
    cv::Matx33d shift;  // frame to box pixels
    std::vector<cv::Point2f> quad;
    cv::Mat warped, mask;
  };

  // The frame step, in order.
  bool CheckPicture(const cv::Mat& frame, Step& step, std::string& why);
  void MeasureView(Step& step, TrackResult& out);
  Fit FindFit(Step& step, TrackResult& out);
  Decision DecideStatus(Step& step, Fit& fit, TrackResult& out);
  void Commit(Step& step, Decision& d, Fit& fit, TrackResult& out);

  // The one test a fit passes to give a measured pose.
  bool Trustworthy(const Fit& fit, const Step& step) const;
  PoorView WhyPoor(Step& step, const Fit& fit, TrackResult& out) const;
  bool CameraMotion(Step& step);

  void PrepareCamera(cv::Size size);
  // The share of the picture that the points' hull covers.
  double Spread(const std::vector<cv::Point2f>& ref) const;
  bool Plausible(const cv::Matx33d& h, cv::Size frame) const;
  Fit FitPoints(std::vector<cv::Point2f>& ref, std::vector<cv::Point2f>& cur, double pixels, cv::Size frame) const;
  Fit FollowMarker(const std::vector<cv::Mat>& pyramid, const cv::Mat& grey);
  // In the whole frame, or only in `around` (frame pixels).
  Fit Detect(const cv::Mat& grey, cv::Rect around = {});
  // The frame's features `kps`/`desc` in `picture` (the frame, or part of it
  // `k` times enlarged) matched to the reference features, fitted and refined.
  Fit MatchFeatures(const cv::Mat& picture, const std::vector<cv::KeyPoint>& kps, const cv::Mat& desc, double k);
  // A marker too small for the frame's features, where they are densest (frame pixels).
  Fit DetectSmall(const cv::Mat& grey, const std::vector<cv::KeyPoint>& kps);
  // Where to look for the marker that `h` lays in a frame of `frame`'s size.
  cv::Rect Around(const cv::Matx33d& h, cv::Size frame) const;
  bool Lay(const cv::Mat& grey, const cv::Matx33d& h, Laid& out) const;
  // `levels`: pyramid levels of the flow (0 when `h` is already close);
  // `seen`: frame points known to lie on the uncovered marker, where its
  // brightness is matched; `points`: the most corners tried.
  Fit Refine(const cv::Mat& grey, const cv::Matx33d& h, int levels = 2, const std::vector<cv::Point2f>& seen = {},
             size_t points = 120);
  // The same on a picture `k` times the frame's size (thresholds scale with it).
  Fit RefineOn(const cv::Mat& grey, const cv::Matx33d& h, int levels, const std::vector<cv::Point2f>& seen, size_t points,
               double k);
  bool FollowBackground(const std::vector<cv::Mat>& pyramid, cv::Size size, cv::Matx33d& motion);
  // From a frame's half-size picture, around the marker where `marker` puts it.
  void SeedBackground(const cv::Mat& half, const cv::Matx33d* marker);
  void Lose();

  MarkerModel marker_;
  TrackerSettings settings_;
  std::optional<CameraIntrinsics> calibration_;
  CameraIntrinsics camera_;
  cv::Mat undistortX_, undistortY_;  // maps that take the lens's distortion out (none: empty)
  double scale_ = 1;  // frame width / 640, for pixel thresholds
  std::vector<cv::Mat> greyLevels_;  // the picture in grey, each level half the one before
  cv::Ptr<cv::ORB> orb_;
  cv::Ptr<cv::ORB> smallOrb_;  // for an enlarged part of the frame where a distant marker may be
  HammingIndex reference_;  // the marker's reference descriptors, ready to match
  ButtonWatcher buttons_;
  PoseFilter filter_;

  cv::Mat undistorted_, grey_;     // this frame's picture without the lens's distortion, and in grey
  cv::Mat half_;                   // this frame's half-size picture
  std::vector<cv::Mat> prevPyr_;  // the last frame's image pyramid, from its half-size picture
  std::vector<cv::Mat> sparePyr_; // the one before, whose buffers the next pyramid reuses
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
  bool flowOnlyLast_ = false;   // the last frame's fit was the flow's alone
  bool followedWell_ = false;   // this frame's flow: nearly every point agrees, on a sharp marker
  double lastSharpness_ = -1;   // the marker's sharpness in the last frame, when it gave a measured pose
};

}  // namespace gemar
