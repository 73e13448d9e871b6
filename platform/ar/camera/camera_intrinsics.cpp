#include "platform/ar/camera/camera_intrinsics.h"

#include <cmath>
#include <numbers>

namespace gemar {

CameraIntrinsics CameraIntrinsics::FromFieldOfView(cv::Size size, double horizontalDegrees) {
  CameraIntrinsics c;
  double f = size.width / 2.0 / std::tan(horizontalDegrees * std::numbers::pi / 360.0);
  c.matrix = cv::Matx33d(f, 0, size.width / 2.0, 0, f, size.height / 2.0, 0, 0, 1);
  c.size = size;
  return c;
}

CameraIntrinsics CameraIntrinsics::ScaledTo(cv::Size other) const {
  if (other == size || size.width <= 0 || size.height <= 0) return *this;
  CameraIntrinsics c = *this;
  double sx = static_cast<double>(other.width) / size.width, sy = static_cast<double>(other.height) / size.height;
  c.matrix(0, 0) *= sx;
  c.matrix(0, 2) *= sx;
  c.matrix(1, 1) *= sy;
  c.matrix(1, 2) *= sy;
  c.size = other;
  return c;
}

bool LoadCalibration(const std::string& file, CameraIntrinsics& out, std::string& error) {
  try {
    cv::FileStorage fs(file, cv::FileStorage::READ);
    if (!fs.isOpened()) {
      error = file + ": cannot read the calibration file";
      return false;
    }
    cv::Mat m, d;
    fs["camera_matrix"] >> m;
    fs["distortion_coefficients"] >> d;
    int w = 0, h = 0;
    fs["image_width"] >> w;
    fs["image_height"] >> h;
    if (m.rows != 3 || m.cols != 3 || w <= 0 || h <= 0) {
      error = file + ": a calibration needs camera_matrix (3 x 3), image_width and image_height";
      return false;
    }
    m.convertTo(m, CV_64F);
    out.matrix = cv::Matx33d(m);
    out.distortion = d.empty() ? cv::Mat() : d.reshape(1, 1);
    if (!out.distortion.empty()) out.distortion.convertTo(out.distortion, CV_64F);
    out.size = {w, h};
    if (out.matrix(0, 0) <= 0 || out.matrix(1, 1) <= 0) {
      error = file + ": the focal lengths must be positive";
      return false;
    }
    return true;
  } catch (const cv::Exception& e) {
    error = file + ": cannot read the calibration file: " + e.msg;
    return false;
  }
}

bool SaveCalibration(const std::string& file, const CameraIntrinsics& in, std::string& error) {
  try {
    cv::FileStorage fs(file, cv::FileStorage::WRITE);
    if (!fs.isOpened()) {
      error = file + ": cannot write the calibration file";
      return false;
    }
    fs << "image_width" << in.size.width << "image_height" << in.size.height;
    fs << "camera_matrix" << cv::Mat(in.matrix);
    fs << "distortion_coefficients" << (in.distortion.empty() ? cv::Mat::zeros(1, 5, CV_64F) : in.distortion);
    return true;
  } catch (const cv::Exception& e) {
    error = file + ": cannot write the calibration file: " + e.msg;
    return false;
  }
}

}  // namespace gemar
