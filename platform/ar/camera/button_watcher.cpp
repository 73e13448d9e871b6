/*
 * Decides from camera frames which marker buttons are covered. For each frame, Watch first
 * estimates a per-channel gain from picture points outside the buttons, then has Coverage compare
 * each enabled button with the blurred reference under that gain, and turns the covered fraction
 * into press and release changes. Buttons and states share an index, so they are rebuilt together,
 * and the gain points are chosen again with them.
 */
#include "platform/ar/camera/button_watcher.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace gemar {

// Marker and settings are held by reference, so both must outlive the watcher.
ButtonWatcher::ButtonWatcher(const MarkerModel& marker, const TrackerSettings& settings)
    : marker_(marker), settings_(settings) {
  cv::Mat blurred;
  cv::GaussianBlur(marker.image, blurred, {5, 5}, 1.2);
  blurred.convertTo(reference_, CV_32FC3);
  SetButtons(marker.buttons);
}

void ButtonWatcher::SetButtons(std::vector<ButtonRegion> buttons) {
  buttons_ = std::move(buttons);
  states_.clear();
  // One state per button in the same order, because Watch uses one index for both lists; each
  // starts enabled and released.
  for (auto& b : buttons_) states_.push_back({b.name, true, false, 0});
  gainPoints_.clear();
  const float w = static_cast<float>(marker_.image.cols), h = static_cast<float>(marker_.image.rows);
  for (int j = 1; j < 12; ++j)
    for (int i = 1; i < 16; ++i) {
      // Interior points of a 16 by 12 division, 165 at most: in a picture 1600 wide the columns
      // fall at 100, 200, up to 1500. Button rectangles are fractions of the picture, hence the
      // scaling by w and h below.
      cv::Point2f p(w * i / 16, h * j / 12);
      bool inButton = std::any_of(buttons_.begin(), buttons_.end(), [&](const ButtonRegion& b) {
        return p.x >= b.rect.x * w && p.x <= (b.rect.x + b.rect.width) * w && p.y >= b.rect.y * h &&
               p.y <= (b.rect.y + b.rect.height) * h;
      });
      if (!inButton) gainPoints_.push_back(p);
    }
}

void ButtonWatcher::SetEnabled(const std::string& name, bool enabled) {
  for (auto& s : states_)
    if (s.name == name) {
      s.enabled = enabled;
      // Cleared here without a ButtonChange, so a caller that needs a release report must produce
      // it itself.
      if (!enabled) s.pressed = false;
    }
}

namespace {

// The colour at a frame point (BGR, 8 bits), bilinear; false outside the frame.
bool Sample(const cv::Mat& frame, cv::Point2f p, cv::Vec3f& out) {
  // Blending reads the pixel to the right and the row below, so in a frame 640 wide x = 638.9
  // passes and 639 does not. Written as a negation, the test also rejects NaN coordinates.
  if (!(p.x >= 0 && p.y >= 0 && p.x < frame.cols - 1 && p.y < frame.rows - 1)) return false;
  int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
  float ax = p.x - x, ay = p.y - y;
  const cv::Vec3b* r0 = frame.ptr<cv::Vec3b>(y) + x;
  const cv::Vec3b* r1 = frame.ptr<cv::Vec3b>(y + 1) + x;
  for (int c = 0; c < 3; ++c)
    out[c] = (1 - ay) * ((1 - ax) * r0[0][c] + ax * r0[1][c]) + ay * ((1 - ax) * r1[0][c] + ax * r1[1][c]);
  return true;
}

}  // namespace

cv::Vec3f ButtonWatcher::Gain(const cv::Mat& frame, const cv::Matx33d& h) const {
  std::vector<cv::Point2f> at;
  cv::perspectiveTransform(gainPoints_, at, cv::Mat(h));
  std::vector<float> ratios[3];
  for (size_t i = 0; i < at.size(); ++i) {
    cv::Vec3f f;
    if (!Sample(frame, at[i], f)) continue;
    const cv::Vec3f r = reference_.at<cv::Vec3f>(cvRound(gainPoints_[i].y), cvRound(gainPoints_[i].x));
    // In a dark reference channel the divisor is small and noise would dominate the ratio, so
    // values of 25 or less are left out.
    for (int c = 0; c < 3; ++c)
      if (r[c] > 25) ratios[c].push_back(f[c] / r[c]);
  }
  cv::Vec3f gain(1, 1, 1);
  for (int c = 0; c < 3; ++c) {
    // With fewer than 8 ratios a median means little; the channel keeps a gain of 1.
    if (ratios[c].size() < 8) continue;
    auto mid = ratios[c].begin() + static_cast<long>(ratios[c].size() / 2);
    // The median rather than the mean, so that a hand over a minority of the points barely shifts
    // the gain.
    std::nth_element(ratios[c].begin(), mid, ratios[c].end());
    gain[c] = *mid;
  }
  return gain;
}

float ButtonWatcher::Coverage(const cv::Mat& frame, const cv::Matx33d& h, size_t button, const cv::Vec3f& gain) const {
  const cv::Rect2f& r = buttons_[button].rect;
  const float W = static_cast<float>(marker_.image.cols), H = static_cast<float>(marker_.image.rows);
  constexpr int n = kCells * kSamples;
  std::vector<cv::Point2f> ref, at;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      ref.emplace_back((r.x + r.width * (i + 0.5f) / n) * W, (r.y + r.height * (j + 0.5f) / n) * H);
  cv::perspectiveTransform(ref, at, cv::Mat(h));
  int seen = 0, covered = 0;
  for (int cj = 0; cj < kCells; ++cj)
    for (int ci = 0; ci < kCells; ++ci) {
      cv::Vec3f f(0, 0, 0), g(0, 0, 0);
      int count = 0;
      for (int sj = 0; sj < kSamples; ++sj)
        for (int si = 0; si < kSamples; ++si) {
          // Samples lie row by row across the whole button, 24 to a row. Cell ci = 1, cj = 2 with
          // si = 4, sj = 3 gives (12 + 3) * 24 + 6 + 4 = 370.
          size_t k = static_cast<size_t>((cj * kSamples + sj) * n + ci * kSamples + si);
          cv::Vec3f v;
          if (!Sample(frame, at[k], v)) continue;
          f += v;
          g += reference_.at<cv::Vec3f>(std::min(cvRound(ref[k].y), marker_.image.rows - 1),
                                        std::min(cvRound(ref[k].x), marker_.image.cols - 1));
          ++count;
        }
      // A cell needs at least 18 of its 36 samples inside the frame to count as seen.
      if (count < kSamples * kSamples / 2) continue;
      f *= 1.0f / count;
      g *= 1.0f / count;
      float d = 0;
      // The worst channel decides, so a change of hue at equal brightness still counts:
      // differences of 2, 5 and 60 give 60.
      for (int c = 0; c < 3; ++c) d = std::max(d, std::fabs(f[c] - gain[c] * g[c]));
      ++seen;
      covered += d > settings_.buttonColourDistance;
    }
  // A button mostly out of the picture cannot be judged.
  if (seen < kCells * kCells / 2) return -1;
  // Unseen cells are left out of the divisor: 6 covered of 8 seen gives 0.75.
  return static_cast<float>(covered) / static_cast<float>(seen);
}

std::vector<ButtonChange> ButtonWatcher::Watch(const cv::Mat& frame, const cv::Matx33d& h) {
  std::vector<ButtonChange> changes;
  if (buttons_.empty()) return changes;
  cv::Vec3f gain = Gain(frame, h);
  for (size_t i = 0; i < buttons_.size(); ++i) {
    ButtonState& s = states_[i];
    if (!s.enabled) continue;
    float c = Coverage(frame, h, i, gain);
    // An unjudged button keeps its pressed state and its last coverage.
    if (c < 0) continue;
    s.coverage = c;
    if (!s.pressed && c >= settings_.buttonPressAt) {
      s.pressed = true;
      changes.push_back({s.name, true});
    } else if (s.pressed && c <= settings_.buttonReleaseAt) {
      s.pressed = false;
      changes.push_back({s.name, false});
    }
  }
  return changes;
}

// Leaves the enabled flags and coverage alone; a second call in a row returns nothing.
std::vector<ButtonChange> ButtonWatcher::ReleaseAll() {
  std::vector<ButtonChange> changes;
  for (auto& s : states_)
    if (s.pressed) {
      s.pressed = false;
      changes.push_back({s.name, false});
    }
  return changes;
}

}  // namespace gemar
