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
  auto fail = [&](const std::string& what) {
    error = file + ": " + what;
    return false;
  };
  try {
    cv::FileStorage fs(file, cv::FileStorage::READ);
    if (!fs.isOpened()) return fail("cannot read the calibration file");
    for (const char* key : {"camera_matrix", "image_width", "image_height"})
      if (fs[key].empty()) return fail(std::string(key) + ": missing (a calibration needs camera_matrix (3 x 3), image_width and image_height)");
    // OpenCV allocates what a matrix's rows and cols say before it reads the data,
    // so a file of a few bytes could ask for gigabytes: the shape is looked at
    // first, and rows or cols that are not whole numbers (OpenCV reads them as
    // anything) are refused as well.
    auto tooLarge = [&](const char* key, int most) {
      cv::FileNode n = fs[key];
      if (n.empty() || !n.isMap()) return false;
      if (!n["rows"].isInt() || !n["cols"].isInt()) return true;
      double rows = static_cast<int>(n["rows"]), cols = static_cast<int>(n["cols"]);
      return rows < 0 || cols < 0 || rows * cols > most;
    };
    if (tooLarge("camera_matrix", 9)) return fail("camera_matrix: must be a 3 x 3 matrix");
    if (tooLarge("distortion_coefficients", 14))
      return fail("distortion_coefficients: must hold 4, 5, 8, 12 or 14 numbers");
    cv::Mat m, d;
    fs["camera_matrix"] >> m;
    if (!fs["distortion_coefficients"].empty())
      fs["distortion_coefficients"] >> d;
    if (m.rows != 3 || m.cols != 3 || m.channels() != 1) return fail("camera_matrix: must be a 3 x 3 matrix");
    if (!fs["image_width"].isInt() || !fs["image_height"].isInt()) return fail("image_width, image_height: must be whole numbers");
    int w = static_cast<int>(fs["image_width"]), h = static_cast<int>(fs["image_height"]);
    if (w <= 0) return fail("image_width: must be positive");
    if (h <= 0) return fail("image_height: must be positive");
    m.convertTo(m, CV_64F);
    cv::Matx33d k(m);
    for (int i = 0; i < 9; ++i)
      if (!std::isfinite(k.val[i])) return fail("camera_matrix: must hold numbers");
    if (k(0, 0) <= 0 || k(1, 1) <= 0) return fail("camera_matrix: the focal lengths must be positive");
    if (!d.empty()) {
      d = d.reshape(1, 1);
      // The counts OpenCV's lens models take.
      if (d.cols != 4 && d.cols != 5 && d.cols != 8 && d.cols != 12 && d.cols != 14)
        return fail("distortion_coefficients: must hold 4, 5, 8, 12 or 14 numbers");
      d.convertTo(d, CV_64F);
      if (!cv::checkRange(d)) return fail("distortion_coefficients: must hold numbers");
    }
    out.matrix = k;
    out.distortion = d;
    out.size = {w, h};
    return true;
  } catch (const cv::Exception& e) {
    return fail("cannot read the calibration file: " + e.msg);
  } catch (const std::exception& e) {
    // OpenCV's parser lets some of its own errors out as they are (std::length_error).
    return fail(std::string("cannot read the calibration file: ") + e.what());
  }
}

bool CalibrationFits(const CameraIntrinsics& c, const std::string& file, cv::Size frame, std::string& error) {
  // The same camera at another resolution scales; another shape of picture is
  // another camera (or a cropped one) whose calibration would misplace the gem.
  double stated = static_cast<double>(c.size.width) * frame.height, seen = static_cast<double>(frame.width) * c.size.height;
  if (std::fabs(stated - seen) <= 0.01 * seen) return true;
  error = file + ": image_width, image_height: the calibration is for " + std::to_string(c.size.width) + " x " +
          std::to_string(c.size.height) + " pictures, the video's are " + std::to_string(frame.width) + " x " +
          std::to_string(frame.height);
  return false;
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
