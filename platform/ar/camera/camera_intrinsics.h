// The video camera's intrinsics: focal lengths, principal point and lens
// distortion, for a given picture size. Read from an OpenCV calibration file
// (camera_matrix, distortion_coefficients, image_width, image_height), or made
// from a horizontal field of view when there is none.
#pragma once

#include <opencv2/core.hpp>

#include <string>

namespace gemar {

struct CameraIntrinsics {
  cv::Matx33d matrix = cv::Matx33d::eye();
  cv::Mat distortion;  // empty: none
  cv::Size size;       // the picture size the matrix is for

  // A pinhole camera with square pixels centred on the picture.
  static CameraIntrinsics FromFieldOfView(cv::Size size, double horizontalDegrees);
  // The same camera for pictures of another size (the matrix scales with it).
  CameraIntrinsics ScaledTo(cv::Size other) const;
};

// False with `error` ("FILE: field: what is wrong") for a file that cannot be
// read, a missing or malformed field, or a non-positive focal length or size.
bool LoadCalibration(const std::string& file, CameraIntrinsics& out, std::string& error);
// Whether a calibration (read from `file`) is for pictures of `frame`'s shape:
// the same size, or the same camera at another resolution (it is scaled).
bool CalibrationFits(const CameraIntrinsics& c, const std::string& file, cv::Size frame, std::string& error);
bool SaveCalibration(const std::string& file, const CameraIntrinsics& in, std::string& error);

}  // namespace gemar
