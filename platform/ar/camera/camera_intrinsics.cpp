#include "platform/ar/camera/camera_intrinsics.h"

#include <yaml-cpp/yaml.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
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

namespace {

// What a calibration file may be: a real one is under a kilobyte.
constexpr uintmax_t kMaxCalibrationBytes = 64 * 1024;

// A matrix as OpenCV writes it (`rows`, `cols`, `dt`, `data`), read as doubles;
// false when it is not one or holds other than rows x cols numbers.
bool ReadMatrix(const YAML::Node& n, cv::Mat& out) {
  if (!n.IsMap() || !n["rows"] || !n["cols"] || !n["data"] || !n["data"].IsSequence()) return false;
  int rows = 0, cols = 0;
  if (!YAML::convert<int>::decode(n["rows"], rows) || !YAML::convert<int>::decode(n["cols"], cols)) return false;
  const YAML::Node data = n["data"];
  if (rows <= 0 || cols <= 0 || static_cast<size_t>(rows) * static_cast<size_t>(cols) != data.size()) return false;
  out.create(rows, cols, CV_64F);
  for (size_t i = 0; i < data.size(); ++i)
    if (!YAML::convert<double>::decode(data[i], out.at<double>(static_cast<int>(i)))) return false;
  return true;
}

}  // namespace

// Calibration files come from outside, so they are read with yaml-cpp, not
// OpenCV's own parser: that one could be made to allocate what a damaged file
// declared, or never return. OpenCV's YAML and JSON forms both read here.
bool LoadCalibration(const std::string& file, CameraIntrinsics& out, std::string& error) {
  auto fail = [&](const std::string& what) {
    error = file + ": " + what;
    return false;
  };
  std::error_code ec;
  uintmax_t bytes = std::filesystem::file_size(file, ec);
  if (ec) return fail("cannot read the calibration file");
  if (bytes > kMaxCalibrationBytes)
    return fail("cannot read the calibration file: it is " + std::to_string(bytes) + " bytes, more than a calibration holds");
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) return fail("cannot read the calibration file");
  // OpenCV opens its YAML with a "%YAML:1.0" line, which is not a YAML directive.
  if (text.rfind("%YAML:", 0) == 0) text.erase(0, text.find('\n'));
  YAML::Node root;
  try {
    root = YAML::Load(text);
  } catch (const YAML::Exception& e) {
    return fail("cannot read the calibration file: line " + std::to_string(e.mark.line + 1) + ": " + e.msg);
  }
  if (!root.IsMap()) return fail("cannot read the calibration file: it holds no fields");
  for (const char* key : {"camera_matrix", "image_width", "image_height"})
    if (!root[key]) return fail(std::string(key) + ": missing (a calibration needs camera_matrix (3 x 3), image_width and image_height)");
  cv::Mat m, d;
  if (!ReadMatrix(root["camera_matrix"], m) || m.rows != 3 || m.cols != 3) return fail("camera_matrix: must be a 3 x 3 matrix");
  if (root["distortion_coefficients"]) {
    if (!ReadMatrix(root["distortion_coefficients"], d)) return fail("distortion_coefficients: must hold 4, 5, 8, 12 or 14 numbers");
    d = d.reshape(1, 1);
  }
  int w = 0, h = 0;
  if (!YAML::convert<int>::decode(root["image_width"], w) || !YAML::convert<int>::decode(root["image_height"], h))
    return fail("image_width, image_height: must be whole numbers");
  if (w <= 0) return fail("image_width: must be positive");
  if (h <= 0) return fail("image_height: must be positive");
  cv::Matx33d k(m);
  for (int i = 0; i < 9; ++i)
    if (!std::isfinite(k.val[i])) return fail("camera_matrix: must hold numbers");
  if (k(0, 0) <= 0 || k(1, 1) <= 0) return fail("camera_matrix: the focal lengths must be positive");
  if (!d.empty()) {
    // The counts OpenCV's lens models take.
    if (d.cols != 4 && d.cols != 5 && d.cols != 8 && d.cols != 12 && d.cols != 14)
      return fail("distortion_coefficients: must hold 4, 5, 8, 12 or 14 numbers");
    if (!cv::checkRange(d)) return fail("distortion_coefficients: must hold numbers");
  }
  out.matrix = k;
  out.distortion = d;
  out.size = {w, h};
  return true;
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
