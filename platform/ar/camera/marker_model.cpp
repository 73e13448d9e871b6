#include "platform/ar/camera/marker_model.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <opencv2/features2d.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <filesystem>

#include "platform/scene/yaml_text.h"

namespace gemar {

namespace {

// Bumped whenever ComputeReferenceFeatures changes, so old caches go stale.
constexpr int kFeatureVersion = 2;
constexpr int kFeaturesPerView = 500;
constexpr float kSamePlace = 6;       // picture pixels
constexpr double kSameDescriptor = 40; // bits of 256

cv::Ptr<cv::ORB> ReferenceOrb() { return cv::ORB::create(kFeaturesPerView, 1.2f, 8, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, 15); }

}  // namespace

cv::Point3f MarkerModel::ToPlane(cv::Point2f pixel) const {
  double m = metresPerPixel();
  return {static_cast<float>((pixel.x - image.cols / 2.0) * m), static_cast<float>((pixel.y - image.rows / 2.0) * m), 0};
}

ReferenceFeatures ComputeReferenceFeatures(const cv::Mat& grey) {
  ReferenceFeatures out;
  cv::Ptr<cv::ORB> orb = ReferenceOrb();
  // The picture straight on; squeezed along four directions (seen slanted by
  // about 55 degrees) and harder along the same four (about 70 degrees: a
  // steep first view); at half and at a quarter of its size (a distant gem).
  // ORB's own scale pyramid covers the sizes between. A feature that another
  // view already gave (the same place, a near descriptor) is left out: it
  // would only make matching slower.
  std::vector<cv::Matx23d> views = {cv::Matx23d(1, 0, 0, 0, 1, 0)};
  cv::Point2d c(grey.cols / 2.0, grey.rows / 2.0);
  auto squeezed = [&](double angle, double factor, double size) {
    cv::Mat r = cv::getRotationMatrix2D(c, angle, 1.0);
    cv::Matx33d R = cv::Matx33d::eye(), S = cv::Matx33d::eye();
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 3; ++j) R(i, j) = r.at<double>(i, j);
    S(0, 0) = factor * size;
    S(1, 1) = size;
    S(0, 2) = c.x * (1 - factor * size);
    S(1, 2) = c.y * (1 - size);
    cv::Matx33d A = R.inv() * S * R;
    return cv::Matx23d(A(0, 0), A(0, 1), A(0, 2), A(1, 0), A(1, 1), A(1, 2));
  };
  for (double angle : {0.0, 45.0, 90.0, 135.0}) views.push_back(squeezed(angle, 0.58, 1.0));
  for (double angle : {0.0, 45.0, 90.0, 135.0}) views.push_back(squeezed(angle, 0.34, 1.0));
  views.push_back(cv::Matx23d(0.5, 0, c.x * 0.5, 0, 0.5, c.y * 0.5));
  views.push_back(cv::Matx23d(0.25, 0, c.x * 0.75, 0, 0.25, c.y * 0.75));
  for (const cv::Matx23d& a : views) {
    cv::Mat warped;
    cv::warpAffine(grey, warped, cv::Mat(a), grey.size(), cv::INTER_AREA, cv::BORDER_CONSTANT, 0);
    cv::Mat mask(grey.size(), CV_8U, cv::Scalar(0));
    std::vector<cv::Point2f> corners = {{0, 0}, {float(grey.cols), 0}, {float(grey.cols), float(grey.rows)}, {0, float(grey.rows)}}, moved;
    cv::transform(corners, moved, cv::Mat(a));
    std::vector<cv::Point> quad;
    for (auto& p : moved) quad.push_back(p);
    cv::fillConvexPoly(mask, quad, 255);
    cv::erode(mask, mask, cv::Mat(), {-1, -1}, 4);
    std::vector<cv::KeyPoint> kps;
    cv::Mat desc;
    orb->detectAndCompute(warped, mask, kps, desc);
    cv::Mat inv;
    cv::invertAffineTransform(cv::Mat(a), inv);
    for (size_t i = 0; i < kps.size(); ++i) {
      std::vector<cv::Point2f> p = {kps[i].pt}, q;
      cv::transform(p, q, inv);
      if (q[0].x < 0 || q[0].y < 0 || q[0].x >= grey.cols || q[0].y >= grey.rows) continue;
      bool known = false;
      for (size_t k = 0; k < out.points.size() && !known; ++k) {
        cv::Point2f d = out.points[k] - q[0];
        known = d.x * d.x + d.y * d.y < kSamePlace * kSamePlace &&
                cv::norm(out.descriptors.row(static_cast<int>(k)), desc.row(static_cast<int>(i)), cv::NORM_HAMMING) < kSameDescriptor;
      }
      if (known) continue;
      out.points.push_back(q[0]);
      out.descriptors.push_back(desc.row(static_cast<int>(i)));
    }
  }
  cv::goodFeaturesToTrack(grey, out.flowPoints, 250, 0.01, 16, cv::noArray(), 5);
  return out;
}

std::string FeatureKey(const cv::Mat& grey) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a over the pixels
  for (int y = 0; y < grey.rows; ++y) {
    const uchar* row = grey.ptr(y);
    for (int x = 0; x < grey.cols * grey.channels(); ++x) h = (h ^ row[x]) * 1099511628211ull;
  }
  return fmt::format("v{}-{}x{}-{:016x}", kFeatureVersion, grey.cols, grey.rows, h);
}

bool SaveReferenceFeatures(const std::string& file, const ReferenceFeatures& f, const std::string& key,
                           std::string& error) {
  try {
    cv::FileStorage fs(file, cv::FileStorage::WRITE | cv::FileStorage::WRITE_BASE64);
    if (!fs.isOpened()) {
      error = file + ": cannot write the feature cache";
      return false;
    }
    fs << "key" << key << "points" << f.points << "descriptors" << f.descriptors << "flowPoints" << f.flowPoints;
    return true;
  } catch (const cv::Exception& e) {
    error = file + ": cannot write the feature cache: " + e.msg;
    return false;
  }
}

bool LoadReferenceFeatures(const std::string& file, const std::string& key, ReferenceFeatures& out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  try {
    cv::FileStorage fs(file, cv::FileStorage::READ);
    if (!fs.isOpened()) return false;
    std::string stored;
    fs["key"] >> stored;
    if (stored != key) return false;
    ReferenceFeatures f;
    fs["points"] >> f.points;
    fs["descriptors"] >> f.descriptors;
    fs["flowPoints"] >> f.flowPoints;
    if (f.points.empty() || f.descriptors.rows != static_cast<int>(f.points.size()) || f.descriptors.type() != CV_8U)
      return false;
    out = std::move(f);
    return true;
  } catch (const std::exception&) {
    return false;  // a damaged cache is recomputed (OpenCV's parser also lets out std::length_error)
  }
}

MarkerModel GemMarker() {
  MarkerModel m;
  m.image = DrawGemMarker();
  cv::cvtColor(m.image, m.grey, cv::COLOR_BGR2GRAY);
  m.buttons = GemMarkerButtons();
  m.features = ComputeReferenceFeatures(m.grey);
  return m;
}

bool LoadMarker(const std::string& yamlFile, MarkerModel& out, std::string& error, bool* cacheFresh) {
  namespace fs = std::filesystem;
  YAML::Node doc;
  try {
    doc = LoadYamlFile(yamlFile);
  } catch (const YAML::Exception& e) {
    error = yamlFile + ": cannot read the marker description: " + e.msg;
    return false;
  }
  if (!doc.IsMap() || !doc["image"] || !doc["width"]) {
    error = yamlFile + ": a marker description needs image and width";
    return false;
  }
  fs::path dir = fs::path(yamlFile).parent_path();
  MarkerModel m;
  try {
    m.name = doc["name"] ? doc["name"].as<std::string>() : fs::path(yamlFile).stem().string();
    m.width = doc["width"].as<double>();
    std::string image = (dir / doc["image"].as<std::string>()).string();
    m.image = cv::imread(image, cv::IMREAD_COLOR);
    if (m.image.empty()) {
      error = yamlFile + ": cannot read the marker picture " + image;
      return false;
    }
    for (auto b : doc["buttons"]) {
      auto r = b["rect"];
      if (!b["name"] || !r.IsSequence() || r.size() != 4) {
        error = fmt::format("{}:{}: a button needs name and rect: [x, y, w, h]", yamlFile, b.Mark().line + 1);
        return false;
      }
      m.buttons.push_back({b["name"].as<std::string>(), {r[0].as<float>(), r[1].as<float>(), r[2].as<float>(), r[3].as<float>()}});
    }
    if (!(m.width > 0)) {
      error = yamlFile + ": width must be positive (metres)";
      return false;
    }
    cv::cvtColor(m.image, m.grey, cv::COLOR_BGR2GRAY);
    std::string key = FeatureKey(m.grey);
    bool fresh = doc["features"] &&
                 LoadReferenceFeatures((dir / doc["features"].as<std::string>()).string(), key, m.features);
    if (!fresh) m.features = ComputeReferenceFeatures(m.grey);
    if (cacheFresh) *cacheFresh = fresh;
  } catch (const YAML::Exception& e) {
    error = fmt::format("{}:{}: {}", yamlFile, e.mark.line + 1, e.msg);
    return false;
  }
  out = std::move(m);
  return true;
}

}  // namespace gemar
