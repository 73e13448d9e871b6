#include "platform/ar/camera/synthetic_video.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

namespace gemar {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTableWidth = 1.0;  // metres of table around the marker
constexpr int kTablePixels = 1400;
constexpr double kPhotoWidth = 3.0;  // metres of the photograph-like scene: enough for a marker far away
constexpr int kPhotoPixels = 2400;

cv::Matx33d Rotation(double tilt, double pan, double roll) {
  auto rx = [](double a) { return cv::Matx33d(1, 0, 0, 0, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a)); };
  auto ry = [](double a) { return cv::Matx33d(std::cos(a), 0, std::sin(a), 0, 1, 0, -std::sin(a), 0, std::cos(a)); };
  auto rz = [](double a) { return cv::Matx33d(std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1); };
  return rx(tilt * kPi / 180) * ry(pan * kPi / 180) * rz(roll * kPi / 180);
}

// A table: wood grain, a cloth, books, coins, scribbles; plenty of corners
// for following the camera's motion, none of them like the marker's.
// sin(a * x + b * y + offset), the offset per pixel, over a w x h grid; done
// with whole-array operations so that it stays quick in unoptimised builds.
cv::Mat Waves(int w, int h, double a, double b, const cv::Mat& offset) {
  cv::Mat xs(1, w, CV_32F), ys(h, 1, CV_32F);
  for (int x = 0; x < w; ++x) xs.at<float>(0, x) = static_cast<float>(a * x);
  for (int y = 0; y < h; ++y) ys.at<float>(y, 0) = static_cast<float>(b * y);
  cv::Mat angle = cv::repeat(xs, h, 1) + cv::repeat(ys, 1, w);
  if (!offset.empty()) angle += offset;
  cv::Mat c, s;
  cv::polarToCart(cv::Mat(), angle, c, s);
  return s;
}

// Colour = base + spread * (0.5 + 0.5 * wave) per channel, 8 bits.
cv::Mat Shade(const cv::Mat& wave, cv::Scalar base, cv::Scalar spread) {
  std::vector<cv::Mat> ch(3);
  for (int k = 0; k < 3; ++k) wave.convertTo(ch[static_cast<size_t>(k)], CV_8U, spread[k] / 2, base[k] + spread[k] / 2);
  cv::Mat out;
  cv::merge(ch, out);
  return out;
}

cv::Mat DrawTable(uint64_t seed) {
  cv::RNG rng(seed * 7919 + 17);
  cv::Mat noise(25, 34, CV_32F);
  rng.fill(noise, cv::RNG::UNIFORM, 0, 1);
  const int w = kTablePixels, h = kTablePixels * 3 / 4;
  cv::Mat low;
  cv::resize(noise, low, {w, h}, 0, 0, cv::INTER_CUBIC);
  // Wood grain: waves along y bent by the low noise and by a slow wave along x.
  cv::Mat bend = Waves(w, h, 0.004, 0, cv::Mat()) * 2 + low * 6;
  cv::Mat table = Shade(Waves(w, h, 0, 0.09, bend), {40, 75, 110}, {30, 45, 60});
  for (int i = 0; i < 45; ++i) {
    cv::Point c(rng.uniform(0, table.cols), rng.uniform(0, table.rows));
    cv::Scalar colour(rng.uniform(20, 235), rng.uniform(20, 235), rng.uniform(20, 235));
    switch (rng.uniform(0, 4)) {
      case 0: {
        cv::RotatedRect r(c, cv::Size2f(rng.uniform(80, 320), rng.uniform(60, 240)), rng.uniform(0, 180));
        cv::Point2f v[4];
        r.points(v);
        std::vector<cv::Point> poly(v, v + 4);
        cv::fillConvexPoly(table, poly, colour, cv::LINE_AA);
        cv::polylines(table, poly, true, colour * 0.5, 3, cv::LINE_AA);
        for (int k = 0; k < 5; ++k)
          cv::line(table, (v[0] * (5 - k) + v[1] * k) / 5, (v[3] * (5 - k) + v[2] * k) / 5, colour * 0.7, 2, cv::LINE_AA);
        break;
      }
      case 1: cv::circle(table, c, rng.uniform(12, 50), colour, cv::FILLED, cv::LINE_AA); break;
      case 2:
        cv::putText(table, "note " + std::to_string(i), c, cv::FONT_HERSHEY_SIMPLEX, rng.uniform(1.0, 2.5), colour, 3,
                    cv::LINE_AA);
        break;
      default: {
        std::vector<cv::Point> s;
        for (int k = 0; k < 6; ++k) s.emplace_back(c.x + rng.uniform(-120, 120), c.y + rng.uniform(-120, 120));
        cv::polylines(table, s, false, colour, 4, cv::LINE_AA);
      }
    }
  }
  return table;
}

// A busy scene like a photograph of a room: soft light and shade over several
// scales, fabrics and tiles, furniture edges, printed text and a picture on the
// wall; parts of it out of focus. Nothing in it looks like the marker.
cv::Mat DrawPhoto(uint64_t seed) {
  cv::RNG rng(seed * 104729 + 31);
  const int w = kPhotoPixels, h = kPhotoPixels * 3 / 4;
  cv::Mat sum(h, w, CV_32FC3, cv::Scalar::all(0));
  for (int octave = 0; octave < 5; ++octave) {
    int cells = 4 << octave;
    cv::Mat coarse(cells * 3 / 4 + 1, cells + 1, CV_32FC3), fine;
    rng.fill(coarse, cv::RNG::UNIFORM, -1, 1);
    cv::resize(coarse, fine, {w, h}, 0, 0, cv::INTER_CUBIC);
    sum += fine * (60.0 / (1 << octave));
  }
  sum += cv::Scalar(120, 125, 135);
  cv::Mat photo;
  sum.convertTo(photo, CV_8UC3);
  for (int i = 0; i < 70; ++i) {
    cv::Point c(rng.uniform(0, w), rng.uniform(0, h));
    cv::Scalar colour(rng.uniform(10, 245), rng.uniform(10, 245), rng.uniform(10, 245));
    int size = rng.uniform(20, 400);
    switch (rng.uniform(0, 5)) {
      case 0: {  // a fabric or tiles: stripes or a grid over a rectangle
        cv::Rect r(c.x, c.y, size, size * 2 / 3);
        r &= cv::Rect(0, 0, w, h);
        if (r.area() == 0) break;
        cv::Mat area = photo(r);
        area = area * 0.5 + colour * 0.5;
        int step = rng.uniform(6, 30);
        for (int x = 0; x < r.width; x += step) cv::line(area, {x, 0}, {x, r.height}, colour * 0.4, 2, cv::LINE_AA);
        if (rng.uniform(0, 2))
          for (int y = 0; y < r.height; y += step) cv::line(area, {0, y}, {r.width, y}, colour * 0.4, 2, cv::LINE_AA);
        break;
      }
      case 1: {  // furniture: a long edge with a shadow
        cv::Point d(rng.uniform(-w, w), rng.uniform(-h, h));
        cv::line(photo, c, c + d, colour * 0.3, rng.uniform(6, 30), cv::LINE_AA);
        cv::line(photo, c, c + d, colour, rng.uniform(2, 6), cv::LINE_AA);
        break;
      }
      case 2:
        cv::putText(photo, "page " + std::to_string(i * 37 % 101), c, cv::FONT_HERSHEY_COMPLEX, size / 80.0 + 0.5,
                    colour, 2, cv::LINE_AA);
        break;
      case 3: cv::ellipse(photo, c, {size / 2, size / 3}, rng.uniform(0, 180), 0, 360, colour, cv::FILLED, cv::LINE_AA); break;
      default: {  // a framed picture: a soft gradient
        cv::Rect r(c.x, c.y, size, size);
        r &= cv::Rect(0, 0, w, h);
        if (r.area() == 0) break;
        cv::rectangle(photo, r, colour * 0.5, 8, cv::LINE_AA);
        cv::Mat area = photo(r);
        cv::GaussianBlur(area, area, {0, 0}, 6);
      }
    }
  }
  // Depth of field: a band of the scene out of focus.
  cv::Rect band(0, h / 3, w, h / 4);
  cv::Mat soft = photo(band);
  cv::GaussianBlur(soft, soft, {0, 0}, 5);
  return photo;
}

std::vector<cv::Mat> Levels(const cv::Mat& base) {
  std::vector<cv::Mat> levels = {base};
  for (int i = 0; i < 3; ++i) {
    cv::Mat next;
    cv::pyrDown(levels.back(), next);
    levels.push_back(next);
  }
  return levels;
}

// The level whose size suits a homography that shows `h` pixels per source pixel, and that level's map.
size_t PickLevel(const std::vector<cv::Mat>& levels, const cv::Matx33d& h, cv::Matx33d& map) {
  std::vector<cv::Point2f> src = {{0, 0}, {static_cast<float>(levels[0].cols), 0}}, dst;
  cv::perspectiveTransform(src, dst, cv::Mat(h));
  double shown = cv::norm(dst[1] - dst[0]) / levels[0].cols;
  size_t level = 0;
  while (level + 1 < levels.size() && shown < 0.5 / (1 << level)) ++level;
  double s = static_cast<double>(levels[0].cols) / levels[level].cols;
  map = h * cv::Matx33d(s, 0, 0, 0, s, 0, 0, 0, 1);
  return level;
}

std::vector<cv::Point> Project(const std::vector<cv::Point2f>& pts, const cv::Matx33d& h) {
  std::vector<cv::Point2f> out;
  cv::perspectiveTransform(pts, out, cv::Mat(h));
  std::vector<cv::Point> ip;
  for (auto& p : out) ip.emplace_back(cvRound(p.x * 16), cvRound(p.y * 16));
  return ip;
}

// The distance at which the gem's 7.5 cm height, face-on, fills `share` of the
// height of a 640 x 480 frame with a 60 degree horizontal field of view.
double HeightDistance(double share) { return 0.075 / (share * 2 * 0.75 * std::tan(kPi / 6)); }

MarkerPose Blend(const MarkerPose& a, const MarkerPose& b, float t) {
  return {a.position + (b.position - a.position) * t, glm::slerp(a.rotation, b.rotation, t)};
}

}  // namespace

MarkerPose FacingPose(double x, double y, double z, double tiltDegrees, double panDegrees, double rollDegrees) {
  cv::Vec3d rvec;
  cv::Rodrigues(Rotation(tiltDegrees, panDegrees, rollDegrees), rvec);
  return PoseToEngine(rvec, cv::Vec3d(x, -y, z));
}

std::vector<std::string> SequenceNames() {
  return {"approach", "tilt",   "turn",  "shake",    "leave", "rest",  "buttons", "occlusion", "light",
          "tour",     "near",   "far",   "steep",    "handshake", "focus", "glare", "exposure",  "jpeg"};
}

Sequence MakeSequence(const std::string& name, int frames) {
  Sequence s;
  s.name = name;
  auto length = [&](int fallback) { return frames > 0 ? frames : fallback; };
  auto add = [&](MarkerPose p) {
    FramePlan f;
    f.pose = p;
    s.frames.push_back(f);
    return &s.frames.back();
  };
  if (name == "approach") {
    int n = length(60);
    for (int i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / std::max(1, n - 1);
      add(FacingPose(0.03 * std::sin(t * 3), 0.01, 0.55 - 0.33 * t, 12, 5, 0))->blur = 0.3f;
    }
  } else if (name == "tilt") {
    int n = length(60);
    for (int i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / std::max(1, n - 1);
      add(FacingPose(0, 0, 0.32, 60 * std::sin(kPi * t), 20 * std::sin(2 * kPi * t), 0))->blur = 0.3f;
    }
  } else if (name == "turn") {
    int n = length(60);
    for (int i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / std::max(1, n - 1);
      add(FacingPose(0.01, 0, 0.34, 18, 0, 180 * t))->blur = 0.3f;
    }
  } else if (name == "shake") {
    int n = length(60);
    for (int i = 0; i < n; ++i)
      // A hand's tremor: a few hertz, millimetres and degrees.
      add(FacingPose(0.006 * std::sin(i * 0.8), 0.005 * std::sin(i * 0.95 + 1), 0.34 + 0.005 * std::sin(i * 0.6),
                     15 + 2.5 * std::sin(i * 0.85), 2.5 * std::sin(i * 0.7), 2 * std::sin(i * 0.9)))
          ->blur = 0.5f;
  } else if (name == "leave") {
    // Rests, slides right out of the view, stays out, comes back, rests.
    int n = length(90), a = n / 9, b = a + n / 3, c = b + n / 9, d = c + n / 3;
    for (int i = 0; i < n; ++i) {
      constexpr double kOut = 0.34;  // far enough right that none of the marker shows
      double x = i < a ? 0 : i < b ? kOut * (i - a) / (b - a) : i < c ? kOut : i < d ? kOut * (1.0 - double(i - c) / (d - c)) : 0;
      add(FacingPose(x, 0, 0.34, 15, 0, 0))->blur = 0.3f;
    }
  } else if (name == "rest") {
    int n = length(60);
    for (int i = 0; i < n; ++i) add(FacingPose(0.01, -0.005, 0.36, 20, 8, 5))->noise = 4;
  } else if (name == "buttons") {
    // Each button covered by a finger in turn, with free frames between.
    int n = length(84), slot = n / 7;
    const char* order[] = {"", "Left", "", "Middle", "", "Right", ""};
    for (int i = 0; i < n; ++i) add(FacingPose(0, 0, 0.3, 10, 0, 0))->finger = order[std::min(6, i / slot)];
  } else if (name == "occlusion") {
    int n = length(60);
    for (int i = 0; i < n; ++i) {
      double q = static_cast<double>(i) / n;
      add(FacingPose(0, 0, 0.34, 12, 0, 0))->occlusion =
          q < 0.25 ? Occlusion::None : q < 0.5 ? Occlusion::Partial : q < 0.65 ? Occlusion::None : q < 0.9 ? Occlusion::Full : Occlusion::None;
    }
  } else if (name == "tour") {
    // A little of everything in few frames (the repository keeps it as a video):
    // at rest, a finger on the left button, then out of the view to the right.
    int n = length(12);
    for (int i = 0; i < n; ++i) {
      double q = static_cast<double>(i) / n;
      double x = q < 0.55 ? 0 : q < 0.8 ? 0.3 * (q - 0.55) / 0.25 : 0.3;
      FramePlan* f = add(FacingPose(x, 0, 0.22, 10, 0, 0));
      if (q >= 0.25 && q < 0.5) f->finger = "Left";
    }
  } else if (name == "near") {
    // Still and face-on, filling 80% of the frame's height.
    int n = length(30);
    for (int i = 0; i < n; ++i) add(FacingPose(0, 0, HeightDistance(0.8), 0, 0, 0));
  } else if (name == "far") {
    // First seen at 8% of the frame's height, face-on, then drawing a little nearer.
    int n = length(40);
    for (int i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / std::max(1, n - 1);
      add(FacingPose(0.05 * std::sin(t * 2), 0.02, HeightDistance(0.08 + 0.06 * t), 5, 5, 0));
    }
  } else if (name == "steep") {
    // First seen slanted by 70 degrees, then turning while staying steep.
    int n = length(40);
    for (int i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / std::max(1, n - 1);
      add(FacingPose(0, 0, 0.3, 70 - 8 * std::sin(kPi * t), 15 * std::sin(2 * kPi * t), 30 * t))->blur = 0.3f;
    }
  } else if (name == "handshake") {
    // Hand-held and nearly still: 4-8 pixels of motion blur in every frame.
    int n = length(40);
    for (int i = 0; i < n; ++i)
      add(FacingPose(0.004 * std::sin(i * 0.7), 0.003 * std::sin(i * 0.9), 0.3, 14 + std::sin(i * 0.5), 0, 0))->streak =
          static_cast<float>(6 + 2 * std::sin(i * 1.3));
  } else if (name == "focus") {
    // A camera hunting for focus: the picture goes soft and sharp again, twice.
    int n = length(40);
    for (int i = 0; i < n; ++i)
      add(FacingPose(0.01, 0, 0.32, 16, 4, 0))->defocus =
          static_cast<float>(std::max(0.0, 3.0 * std::sin(2 * 2 * kPi * i / n)));
  } else if (name == "glare") {
    // A lamp's shine on the print while the camera drifts.
    int n = length(40);
    for (int i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / std::max(1, n - 1);
      add(FacingPose(0.02 * std::sin(t * 4), 0, 0.3, 20 + 10 * t, 5, 0))->glare = 0.9f;
    }
  } else if (name == "exposure") {
    // The camera's exposure and white balance settling after a change of light.
    int n = length(40);
    for (int i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / std::max(1, n - 1);
      FramePlan* f = add(FacingPose(0, 0.01, 0.33, 15, 0, 0));
      f->light = static_cast<float>(1.0 + 0.5 * std::sin(3 * kPi * t));
      f->gain = cv::Scalar(1.0 + 0.3 * std::sin(2 * kPi * t), 1.0, 1.0 - 0.3 * std::sin(2 * kPi * t));
    }
  } else if (name == "jpeg") {
    // A strongly compressed stream of a moving camera.
    int n = length(40);
    for (int i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / std::max(1, n - 1);
      FramePlan* f = add(FacingPose(0.03 * std::sin(t * 3), 0, 0.36 - 0.08 * t, 12 + 20 * t, 10 * std::sin(t * 5), 0));
      f->blur = 0.3f;
      f->jpeg = 30;
    }
  } else if (name == "light") {
    int n = length(60);
    for (int i = 0; i < n; ++i) {
      double q = static_cast<double>(i) / n;
      FramePlan* f = add(FacingPose(0, 0, 0.34, 12, 0, 0));
      f->light = q < 0.2 ? 1.0f : q < 0.45 ? 0.08f : q < 0.55 ? 1.3f : 1.0f;
      if (q >= 0.6 && q < 0.8) f->defocus = 6;
    }
  }
  return s;
}

SyntheticVideo::SyntheticVideo(const MarkerModel& marker, cv::Size size, double fieldOfView, uint64_t seed)
    : SyntheticVideo(marker, size, Scenery{fieldOfView, seed, 0, false}) {}

SyntheticVideo::SyntheticVideo(const MarkerModel& marker, cv::Size size, const Scenery& scenery)
    : marker_(marker), camera_(CameraIntrinsics::FromFieldOfView(size, scenery.fieldOfView)), seed_(scenery.seed) {
  canvas_ = camera_;
  if (scenery.barrel != 0) {
    camera_.distortion = (cv::Mat_<double>(1, 5) << scenery.barrel, 0, 0, 0, 0);
    // Where each pixel of the bent picture comes from in the pinhole one; the
    // pinhole picture is drawn wide enough for the corners a barrel lens pulls in.
    std::vector<cv::Point2f> pixels, straight;
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x) pixels.emplace_back(static_cast<float>(x), static_cast<float>(y));
    cv::undistortPoints(pixels, straight, cv::Mat(camera_.matrix), camera_.distortion, cv::noArray(), cv::Mat(camera_.matrix));
    cv::Rect2f reach = cv::boundingRect(straight);
    int left = std::max(0, static_cast<int>(std::ceil(-reach.x))) + 2, top = std::max(0, static_cast<int>(std::ceil(-reach.y))) + 2;
    canvas_.size = {size.width + 2 * left, size.height + 2 * top};
    canvas_.matrix(0, 2) += left;
    canvas_.matrix(1, 2) += top;
    lensX_.create(size, CV_32F);
    lensY_.create(size, CV_32F);
    for (size_t i = 0; i < straight.size(); ++i) {
      lensX_.at<float>(static_cast<int>(i)) = straight[i].x + static_cast<float>(left);
      lensY_.at<float>(static_cast<int>(i)) = straight[i].y + static_cast<float>(top);
    }
  }
  markerLevels_ = Levels(marker.image);
  cv::Mat table = scenery.photo ? DrawPhoto(scenery.seed) : DrawTable(scenery.seed);
  // Skin with a soft shading across it, a little wider than a frame.
  skin_ = Shade(Waves(canvas_.size.width + 64, canvas_.size.height, 0.011, 0.007, cv::Mat()), {52, 70, 97},
                {52, 70, 98});
  tableLevels_ = Levels(table);
  tableMetresPerPixel_ = (scenery.photo ? kPhotoWidth : kTableWidth) / table.cols;
}

cv::Mat SyntheticVideo::RenderSharp(const MarkerPose& pose) const {
  cv::Matx33d hm = HomographyOfPose(pose, marker_, canvas_);
  // Table pixels to marker-picture pixels: both lie on the same plane, centred together.
  const cv::Mat& table = tableLevels_[0];
  double k = tableMetresPerPixel_ / marker_.metresPerPixel();
  cv::Matx33d tableToMarker(k, 0, marker_.image.cols / 2.0 - k * table.cols / 2.0, 0, k,
                            marker_.image.rows / 2.0 - k * table.rows / 2.0, 0, 0, 1);
  cv::Mat img(canvas_.size, CV_8UC3, cv::Scalar(28, 30, 34));
  cv::Matx33d map;
  size_t level = PickLevel(tableLevels_, hm * tableToMarker, map);
  cv::warpPerspective(tableLevels_[level], img, cv::Mat(map), canvas_.size, cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
  level = PickLevel(markerLevels_, hm, map);
  cv::warpPerspective(markerLevels_[level], img, cv::Mat(map), canvas_.size, cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
  return img;
}

void SyntheticVideo::DrawHand(cv::Mat& img, const MarkerPose& pose, Occlusion occlusion, uint64_t seed) const {
  cv::Matx33d hm = HomographyOfPose(pose, marker_, canvas_);
  float w = static_cast<float>(marker_.image.cols), h = static_cast<float>(marker_.image.rows);
  std::vector<cv::Point2f> shape;
  if (occlusion == Occlusion::Partial) shape = {{-0.3f * w, -0.2f * h}, {0.45f * w, -0.1f * h}, {0.4f * w, 1.3f * h}, {-0.3f * w, 1.3f * h}};
  else shape = {{-0.2f * w, -0.25f * h}, {1.2f * w, -0.2f * h}, {1.25f * w, 1.3f * h}, {-0.2f * w, 1.35f * h}};
  cv::Mat mask(img.size(), CV_8U, cv::Scalar(0));
  cv::fillPoly(mask, std::vector<std::vector<cv::Point>>{Project(shape, hm)}, 255, cv::LINE_AA, 4);
  // The hand moves a little from frame to frame: its shading shifts with `seed`.
  int shift = static_cast<int>(seed % 7) * 9;
  skin_(cv::Rect(shift, 0, img.cols, img.rows)).copyTo(img, mask);
}

void SyntheticVideo::DrawGlare(cv::Mat& img, const MarkerPose& pose, float strength) const {
  // A soft white shine over a quarter of the print, as a lamp gives on glossy paper.
  cv::Matx33d hm = HomographyOfPose(pose, marker_, canvas_);
  std::vector<cv::Point2f> at = {{marker_.image.cols * 0.62f, marker_.image.rows * 0.4f},
                                 {marker_.image.cols * 0.87f, marker_.image.rows * 0.4f}}, seen;
  cv::perspectiveTransform(at, seen, cv::Mat(hm));
  double r = std::max(4.0, cv::norm(seen[1] - seen[0]));
  cv::Mat shine(img.size(), CV_32F, cv::Scalar(0));
  cv::circle(shine, seen[0], static_cast<int>(r), 1.0, cv::FILLED, cv::LINE_AA);
  cv::GaussianBlur(shine, shine, {0, 0}, r / 2);
  cv::Mat f;
  img.convertTo(f, CV_32FC3);
  cv::Mat white;
  cv::merge(std::vector<cv::Mat>(3, shine * (255.0 * strength)), white);
  cv::Mat keep;
  cv::merge(std::vector<cv::Mat>(3, 1.0 - shine * strength), keep);
  f = f.mul(keep) + white;
  f.convertTo(img, CV_8UC3);
}

void SyntheticVideo::DrawFinger(cv::Mat& img, const MarkerPose& pose, const std::string& button) const {
  auto it = std::find_if(marker_.buttons.begin(), marker_.buttons.end(), [&](const ButtonRegion& b) { return b.name == button; });
  if (it == marker_.buttons.end()) return;
  cv::Matx33d hm = HomographyOfPose(pose, marker_, canvas_);
  float w = static_cast<float>(marker_.image.cols), h = static_cast<float>(marker_.image.rows);
  cv::Point2f c((it->rect.x + it->rect.width / 2) * w, (it->rect.y + it->rect.height / 2) * h);
  float r = 0.58f * std::max(it->rect.width * w, it->rect.height * h);
  // A fingertip over the button and the finger reaching in from below.
  std::vector<cv::Point2f> shape;
  for (int k = 0; k <= 16; ++k) {
    double a = kPi + kPi * k / 16;
    shape.emplace_back(c.x + r * static_cast<float>(std::cos(a)), c.y + r * static_cast<float>(std::sin(a)));
  }
  shape.emplace_back(c.x + r * 1.05f, c.y + 2.5f * h);
  shape.emplace_back(c.x - r * 1.05f, c.y + 2.5f * h);
  cv::fillPoly(img, std::vector<std::vector<cv::Point>>{Project(shape, hm)}, cv::Scalar(110, 145, 205), cv::LINE_AA, 4);
  std::vector<cv::Point2f> nail = {{c.x - r * 0.4f, c.y - r * 0.7f}, {c.x + r * 0.4f, c.y - r * 0.7f},
                                   {c.x + r * 0.35f, c.y}, {c.x - r * 0.35f, c.y}};
  cv::fillPoly(img, std::vector<std::vector<cv::Point>>{Project(nail, hm)}, cv::Scalar(170, 185, 225), cv::LINE_AA, 4);
}

cv::Mat SyntheticVideo::Render(const Sequence& seq, size_t index, FrameTruth* truth) const {
  const FramePlan& f = seq.frames[index];
  cv::Mat img;
  if (f.blur > 0 && index > 0) {
    // The shutter open over the last part of the frame interval: an average of poses.
    const MarkerPose& before = seq.frames[index - 1].pose;
    cv::Mat sum(canvas_.size, CV_32FC3, cv::Scalar::all(0));
    constexpr int kSteps = 4;
    for (int k = 0; k < kSteps; ++k) {
      float t = 1.0f - f.blur * (1.0f - static_cast<float>(k) / (kSteps - 1));
      cv::Mat one = RenderSharp(Blend(before, f.pose, t));
      cv::accumulate(one, sum);
    }
    sum.convertTo(img, CV_8UC3, 1.0 / kSteps);
  } else {
    img = RenderSharp(f.pose);
  }
  if (f.occlusion != Occlusion::None) DrawHand(img, f.pose, f.occlusion, seed_ + index);
  if (!f.finger.empty()) DrawFinger(img, f.pose, f.finger);
  if (f.glare > 0) DrawGlare(img, f.pose, f.glare);
  if (!lensX_.empty()) {
    cv::Mat bent;
    cv::remap(img, bent, lensX_, lensY_, cv::INTER_LINEAR);
    img = bent;
  }
  if (f.defocus > 0) cv::GaussianBlur(img, img, {0, 0}, f.defocus);
  if (f.streak > 0) {
    // A straight streak in a direction that changes from frame to frame.
    int n = std::max(2, static_cast<int>(std::lround(f.streak)));
    double a = static_cast<double>((seed_ + index) * 37 % 180) * kPi / 180;
    cv::Mat kernel(2 * n + 1, 2 * n + 1, CV_32F, cv::Scalar(0));
    cv::Point c(n, n), d(cvRound(std::cos(a) * f.streak / 2), cvRound(std::sin(a) * f.streak / 2));
    cv::line(kernel, c - d, c + d, 1.0, 1, cv::LINE_AA);
    kernel /= cv::sum(kernel)[0];
    cv::filter2D(img, img, -1, kernel);
  }
  cv::Mat lit;
  img.convertTo(lit, CV_32FC3, f.light);
  lit = lit.mul(cv::Scalar(f.gain[0], f.gain[1], f.gain[2]));
  if (f.noise > 0) {
    cv::Mat noise(img.size(), CV_32FC3);
    cv::RNG rng(seed_ * 1000003 + index);
    rng.fill(noise, cv::RNG::NORMAL, 0, f.noise);
    lit += noise;
  }
  lit.convertTo(img, CV_8UC3);
  if (f.jpeg > 0) {
    std::vector<uchar> bytes;
    cv::imencode(".jpg", img, bytes, {cv::IMWRITE_JPEG_QUALITY, f.jpeg});
    img = cv::imdecode(bytes, cv::IMREAD_COLOR);
  }
  if (truth) {
    // A blurred frame shows where the marker was in the middle of the exposure.
    truth->pose = f.blur > 0 && index > 0 ? Blend(seq.frames[index - 1].pose, f.pose, 1.0f - f.blur / 2) : f.pose;
    cv::Matx33d hm = HomographyOfPose(f.pose, marker_, camera_);
    std::vector<cv::Point2f> quad, corners = {{0, 0}, {static_cast<float>(marker_.image.cols), 0},
                                              {static_cast<float>(marker_.image.cols), static_cast<float>(marker_.image.rows)},
                                              {0, static_cast<float>(marker_.image.rows)}};
    cv::perspectiveTransform(corners, quad, cv::Mat(hm));
    std::vector<cv::Point2f> frame = {{0, 0}, {static_cast<float>(img.cols), 0},
                                      {static_cast<float>(img.cols), static_cast<float>(img.rows)}, {0, static_cast<float>(img.rows)}};
    std::vector<cv::Point2f> inter;
    double area = std::fabs(cv::contourArea(quad));
    double seen = area > 0 ? cv::intersectConvexConvex(quad, frame, inter) : 0;
    truth->visible = area > 0 ? static_cast<float>(seen / area) : 0;
  }
  return img;
}

}  // namespace gemar

namespace gemar {

namespace {
const char* OcclusionName(Occlusion o) { return o == Occlusion::Full ? "full" : o == Occlusion::Partial ? "partial" : "none"; }
}  // namespace

std::string TruthFileFor(const std::string& out) {
  std::filesystem::path p(out);
  if (p.extension() == ".avi") return (p.parent_path() / (p.stem().string() + ".truth.csv")).string();
  return (p / "truth.csv").string();
}

bool WriteSequence(const SyntheticVideo& video, const Sequence& seq, const std::string& out, std::string& error,
                   int quality) {
  namespace fs = std::filesystem;
  bool avi = fs::path(out).extension() == ".avi";
  std::error_code ec;
  if (!avi) fs::create_directories(out, ec);
  cv::VideoWriter writer;
  if (avi && !writer.open(out, cv::CAP_OPENCV_MJPEG, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), seq.fps,
                          video.camera().size)) {
    error = out + ": cannot write the video";
    return false;
  }
  if (avi) writer.set(cv::VIDEOWRITER_PROP_QUALITY, quality);
  std::ofstream csv(TruthFileFor(out));
  if (!csv) {
    error = TruthFileFor(out) + ": cannot write the truth";
    return false;
  }
  csv << "frame,x,y,z,qw,qx,qy,qz,visible,finger,occlusion\n";
  for (size_t i = 0; i < seq.frames.size(); ++i) {
    FrameTruth t;
    cv::Mat img = video.Render(seq, i, &t);
    if (avi) {
      writer.write(img);
    } else if (!cv::imwrite(fmt::format("{}/frame_{:04}.png", out, i), img)) {
      error = out + ": cannot write frame " + std::to_string(i);
      return false;
    }
    const Vec3& p = t.pose.position;
    const Quat& q = t.pose.rotation;
    csv << fmt::format("{},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},{:.6f},{:.3f},{},{}\n", i, p.x, p.y, p.z, q.w, q.x,
                       q.y, q.z, t.visible, seq.frames[i].finger, OcclusionName(seq.frames[i].occlusion));
  }
  return true;
}

bool LoadTruth(const std::string& file, std::vector<TruthRow>& rows, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file + ": cannot read the truth";
    return false;
  }
  std::string line;
  std::getline(in, line);
  rows.clear();
  int number = 1;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty()) continue;
    std::vector<std::string> cells;
    std::stringstream ss(line);
    for (std::string cell; std::getline(ss, cell, ',');) cells.push_back(cell);
    if (line.back() == ',') cells.emplace_back();
    if (cells.size() != 11) {
      error = fmt::format("{}:{}: expected 11 values", file, number);
      return false;
    }
    TruthRow r;
    try {
      r.truth.pose.position = Vec3(std::stof(cells[1]), std::stof(cells[2]), std::stof(cells[3]));
      r.truth.pose.rotation = Quat(std::stof(cells[4]), std::stof(cells[5]), std::stof(cells[6]), std::stof(cells[7]));
      r.truth.visible = std::stof(cells[8]);
    } catch (const std::exception&) {
      error = fmt::format("{}:{}: not a number", file, number);
      return false;
    }
    r.finger = cells[9];
    r.occlusion = cells[10] == "full" ? Occlusion::Full : cells[10] == "partial" ? Occlusion::Partial : Occlusion::None;
    rows.push_back(r);
  }
  return true;
}

}  // namespace gemar
