// Marker poses between the tracker's working frame and the engine's. OpenCV's
// camera looks down +z with y down (right-handed); the engine's AR camera looks
// down +z with y up (left-handed). A marker object lies in its local x-z plane:
// x to the picture's right, z to its top, y out of the printed face.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

#include "platform/ar/camera/camera_intrinsics.h"
#include "platform/ar/camera/marker_model.h"
#include "platform/core/math.h"

namespace gemar {

// The marker relative to the AR camera, in the engine's terms (metres).
struct MarkerPose {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
};

MarkerPose PoseToEngine(const cv::Vec3d& rvec, const cv::Vec3d& tvec);
void PoseFromEngine(const MarkerPose& pose, cv::Vec3d& rvec, cv::Vec3d& tvec);

// The homography from picture pixels to (undistorted) frame pixels that a pose gives.
cv::Matx33d HomographyOfPose(const MarkerPose& pose, const MarkerModel& marker, const CameraIntrinsics& camera);
// The pose that a homography (picture pixels to undistorted frame pixels) gives;
// false when it is degenerate.
bool PoseOfHomography(const cv::Matx33d& h, const MarkerModel& marker, const CameraIntrinsics& camera, MarkerPose& out);

// Moves `pose` so that the picture's points `ref` (pixels) land where they were
// seen (`seen`: undistorted frame pixels, one per point), least squares over
// the six degrees of freedom of the pose. From part of the picture this pins
// the pose better than the homography's eight. False, with `pose` unchanged,
// for fewer than 4 points or a result behind the camera.
bool RefinePoseOnPoints(const std::vector<cv::Point2f>& ref, const std::vector<cv::Point2f>& seen,
                        const MarkerModel& marker, const CameraIntrinsics& camera, MarkerPose& pose);

// Position error (metres) and rotation error (degrees) between two poses.
double PositionError(const MarkerPose& a, const MarkerPose& b);
double RotationError(const MarkerPose& a, const MarkerPose& b);

}  // namespace gemar
