#include "platform/ar/camera/marker_model.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <filesystem>

#include "platform/scene/yaml_text.h"

namespace gemar {

namespace {

// Bumped whenever ComputeReferenceFeatures changes, so old caches go stale.
constexpr int kFeatureVersion = 3;
constexpr int kFeaturesPerView = 500;
constexpr float kSamePlace = 6;       // picture pixels
constexpr double kSameDescriptor = 40; // bits of 256
constexpr double kViewDistance = 2.2;  // picture widths from the camera, for the slanted views

cv::Ptr<cv::ORB> ReferenceOrb() { return cv::ORB::create(kFeaturesPerView, 1.2f, 8, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, 15); }

// The views of the picture that reference features are taken from:
// homographies from the picture into a picture of the same size.
std::vector<cv::Matx33d> ReferenceViews(cv::Size picture) {
  const cv::Point2d c(picture.width / 2.0, picture.height / 2.0);
  // The picture as a camera `kViewDistance` picture widths away sees it tilted
  // by `tilt` degrees about the line through its centre at `direction`
  // degrees: a homography, the far side smaller than the near one. Fitted
  // into the picture's own frame, as large as it goes.
  auto tilted = [&](double direction, double tilt) {
    const double a = direction * CV_PI / 180, t = tilt * CV_PI / 180, d = kViewDistance * picture.width;
    cv::Matx33d r;
    cv::Rodrigues(cv::Vec3d(std::cos(a) * t, std::sin(a) * t, 0), r);
    const cv::Matx33d centred(1, 0, -c.x, 0, 1, -c.y, 0, 0, 1);
    const cv::Matx33d plane(r(0, 0), r(0, 1), 0, r(1, 0), r(1, 1), 0, r(2, 0), r(2, 1), d);
    const cv::Matx33d seen = cv::Matx33d(d, 0, 0, 0, d, 0, 0, 0, 1) * plane * centred;
    std::vector<cv::Point2f> corners = {{0, 0}, {float(picture.width), 0}, {float(picture.width), float(picture.height)},
                                        {0, float(picture.height)}},
                             moved;
    cv::perspectiveTransform(corners, moved, cv::Mat(seen));
    cv::Rect2f box = cv::boundingRect(moved);
    const double k = std::min(picture.width / box.width, picture.height / box.height);
    const cv::Matx33d fit(k, 0, c.x - k * (box.x + box.width / 2), 0, k, c.y - k * (box.y + box.height / 2), 0, 0, 1);
    return fit * seen;
  };
  auto scaled = [&](double size) { return cv::Matx33d(size, 0, c.x * (1 - size), 0, size, c.y * (1 - size), 0, 0, 1); };
  // Straight on; slanted by 55 degrees along four directions (at that slant
  // the near side's way matters little) and by 70 (a steep first view) along
  // twelve, the near side toward every way around; at half and at a quarter
  // of its size (a distant gem). ORB's own scale pyramid covers the sizes
  // between.
  std::vector<cv::Matx33d> views = {cv::Matx33d::eye()};
  for (double direction : {0.0, 45.0, 90.0, 135.0}) views.push_back(tilted(direction, 55));
  for (double direction = 0; direction < 360; direction += 30) views.push_back(tilted(direction, 70));
  views.push_back(scaled(0.5));
  views.push_back(scaled(0.25));
  return views;
}

}  // namespace

cv::Point3f MarkerModel::ToPlane(cv::Point2f pixel) const {
  double m = metresPerPixel();
  return {static_cast<float>((pixel.x - image.cols / 2.0) * m), static_cast<float>((pixel.y - image.rows / 2.0) * m), 0};
}

ReferenceFeatures ComputeReferenceFeatures(const cv::Mat& grey) {
  ReferenceFeatures out;
  cv::Ptr<cv::ORB> orb = ReferenceOrb();
  // A feature that another view already gave (the same place, a near
  // descriptor) is left out: it would only make matching slower.
  std::vector<std::vector<int>> byCell;  // features by cell of the picture, kSamePlace wide
  const int columns = static_cast<int>(grey.cols / kSamePlace) + 1, rows = static_cast<int>(grey.rows / kSamePlace) + 1;
  byCell.resize(static_cast<size_t>(columns * rows));
  auto known = [&](cv::Point2f q, const cv::Mat& d) {
    const int cx = static_cast<int>(q.x / kSamePlace), cy = static_cast<int>(q.y / kSamePlace);
    for (int y = std::max(0, cy - 1); y <= std::min(rows - 1, cy + 1); ++y)
      for (int x = std::max(0, cx - 1); x <= std::min(columns - 1, cx + 1); ++x)
        for (int k : byCell[static_cast<size_t>(y * columns + x)]) {
          cv::Point2f dp = out.points[static_cast<size_t>(k)] - q;
          if (dp.x * dp.x + dp.y * dp.y < kSamePlace * kSamePlace &&
              cv::norm(out.descriptors.row(k), d, cv::NORM_HAMMING) < kSameDescriptor)
            return true;
        }
    return false;
  };
  for (const cv::Matx33d& h : ReferenceViews(grey.size())) {
    cv::Mat warped;
    cv::warpPerspective(grey, warped, cv::Mat(h), grey.size(), cv::INTER_AREA, cv::BORDER_CONSTANT, 0);
    cv::Mat mask(grey.size(), CV_8U, cv::Scalar(0));
    std::vector<cv::Point2f> corners = {{0, 0}, {float(grey.cols), 0}, {float(grey.cols), float(grey.rows)}, {0, float(grey.rows)}}, moved;
    cv::perspectiveTransform(corners, moved, cv::Mat(h));
    std::vector<cv::Point> quad;
    for (auto& p : moved) quad.push_back(p);
    cv::fillConvexPoly(mask, quad, 255);
    cv::erode(mask, mask, cv::Mat(), {-1, -1}, 4);
    std::vector<cv::KeyPoint> kps;
    cv::Mat desc;
    orb->detectAndCompute(warped, mask, kps, desc);
    std::vector<cv::Point2f> at, back;
    for (const cv::KeyPoint& k : kps) at.push_back(k.pt);
    if (at.empty()) continue;
    cv::perspectiveTransform(at, back, cv::Mat(h.inv()));
    for (size_t i = 0; i < back.size(); ++i) {
      const cv::Point2f q = back[i];
      if (q.x < 0 || q.y < 0 || q.x >= grey.cols || q.y >= grey.rows || known(q, desc.row(static_cast<int>(i)))) continue;
      byCell[static_cast<size_t>(static_cast<int>(q.y / kSamePlace) * columns + static_cast<int>(q.x / kSamePlace))].push_back(
          static_cast<int>(out.points.size()));
      out.points.push_back(q);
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
