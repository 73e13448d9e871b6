#include "platform/ar/camera/camera_tracker.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/core/ocl.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>
#include <cmath>


namespace gemar {
namespace {

// Frame to frame, on the half-size pictures (as wide as 22 pixels of the frame).
const cv::Size kFlowWindow(11, 11);
// Pulling the picture's corners onto the frame: a wider window averages the
// sensor's noise away, for a steadier pose.
const cv::Size kRefineWindow(17, 17);
constexpr int kFlowLevels = 2;  // above the half-size picture: reaches 60 pixels of the frame
const cv::TermCriteria kFlowStop(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 20, 0.03);
// Frame to frame the flow only has to come within the refinement's reach.
const cv::TermCriteria kCarryStop(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 10, 0.1);
constexpr int kBackgroundRefresh = 15;  // frames between fresh background points
constexpr size_t kFollowPoints = 80;    // marker points followed from frame to frame (the refinement adds the rest)
constexpr size_t kReachPoints = 32;     // ...when the frame is refined after them in any case
constexpr size_t kRefinePoints = 120;   // the picture's corners pulled onto the frame at most
constexpr size_t kRoughPoints = 60;     // ...in a first pass that only brings the picture closer
constexpr size_t kFollowRefinePoints = 80;  // ...in the one pass that follows the flow
constexpr size_t kPosePoints = 50;      // agreeing points the pose is refined on, spread over them
// A distant marker: the frame's corners are counted in cells this wide (at 640 px)...
constexpr double kSmallCell = 16;
// ...and the square this wide around their densest patch is looked at again, this many times enlarged.
constexpr int kSmallRegion = 128;
constexpr double kSmallEnlarge = 3;
// Refined points are sub-pixel: one that disagrees by more than this (at 640 px
// width) lies over something else, such as the edge of a hand.
constexpr double kRefinePixels = 1.2;
constexpr int kRefineTopLevel = 60;     // pixels: the least the laid picture spans at the flow's coarsest level
constexpr double kMinRefineShare = 0.35; // of the points tried that must agree for a fit to count
constexpr float kSamePoint = 6;         // picture pixels: reference features this close are one point
constexpr int kBrightnessStep = 3;      // pixels between the samples of the brightness match
constexpr double kHalfRefineWidth = 320; // a marker wider than this (at 640 px) is refined at half size
constexpr double kFlowOnlyShare = 0.9;   // of the points followed that must agree for the flow's fit to stand alone...
constexpr double kFlowOnlyWidth = 120;   // ...on a marker at least this wide (at 640 px),
constexpr double kFlowOnlyMotion = 8;    // ...whose corners moved at most this far since the last frame,
constexpr double kFlowOnlySharpness = 0.5;  // ...and that was at least this sharp
constexpr int kConfidentRedetect = 3;    // times redetectInterval between detections while the points follow well
// Blur in pixels that spreads over more than this share of the marker's size
// (the square root of its area) leaves too few of its details to fix a
// slant: the fit is not trusted, however sharp the blur reads against the
// picture (a small marker's picture is itself soft). Defocus of 3 px on a
// marker a fifth of the frame high gave slants up to 3 degrees off, and 4
// degrees and 5% of its width on one a sixth high; under this share, poses
// in a focus hunt stayed within 1.5 degrees.
constexpr double kMostBlurShare = 0.02;
constexpr double kMeasureBlurBelow = 0.35;  // the blur is measured on markers less sharp than this
constexpr double kMostBlur = 8;             // pixels (Gaussian sigma): the most blur measured
constexpr size_t kBlurSamplePoints = 24;    // corners whose detail tells how blurred the frame is

// Pyramidal flow over the half-size pictures of two frames, for points in
// full-size pixels; a point that leaves the frame fails.
void FlowHalf(const std::vector<cv::Mat>& from, const std::vector<cv::Mat>& to, const std::vector<cv::Point2f>& pts,
              std::vector<cv::Point2f>& next, std::vector<uchar>& st, cv::Size size) {
  std::vector<cv::Point2f> half(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) half[i] = pts[i] * 0.5f;
  std::vector<float> err;
  cv::calcOpticalFlowPyrLK(from, to, half, next, st, err, kFlowWindow, kFlowLevels, kCarryStop);
  for (size_t i = 0; i < next.size(); ++i) {
    next[i] *= 2.0f;
    st[i] = st[i] && next[i].x >= 0 && next[i].y >= 0 && next[i].x < size.width && next[i].y < size.height;
  }
}

template <class T>
void KeepWhere(std::vector<T>& v, const std::vector<uchar>& keep) {
  size_t j = 0;
  for (size_t i = 0; i < v.size(); ++i)
    if (keep[i]) v[j++] = v[i];
  v.resize(j);
}

// At most `n` of the pairs (a[i], b[i]), spread evenly over them: the
// points are in the picture's order, so an even sample covers all of it.
void KeepSpread(std::vector<cv::Point2f>& a, std::vector<cv::Point2f>& b, size_t n) {
  if (a.size() <= n) return;
  std::vector<uchar> take(a.size(), 0);
  for (size_t i = 0; i < n; ++i) take[i * a.size() / n] = 1;
  KeepWhere(a, take);
  KeepWhere(b, take);
}

std::vector<cv::Point2f> Corners(const cv::Mat& picture) {
  float w = static_cast<float>(picture.cols), h = static_cast<float>(picture.rows);
  return {{0, 0}, {w, 0}, {w, h}, {0, h}};
}

// How much detail a frame shows around points against a picture laid over it:
// the gradient energy over contrast in small windows around corresponding
// points (`seen` in the frame, `laid` in the picture). 1: as sharp; it falls
// as the frame blurs, whatever its brightness, size or surroundings.
double PatchDetail(const cv::Mat& frame, const std::vector<cv::Point2f>& seen, const cv::Mat& picture,
                   const std::vector<cv::Point2f>& laid) {
  constexpr int kR = 4;
  auto measure = [&](const cv::Mat& img, const std::vector<cv::Point2f>& pts) {
    double energy = 0, sum = 0, squares = 0, n = 0;
    for (const cv::Point2f& p : pts) {
      int cx = cvRound(p.x), cy = cvRound(p.y);
      for (int y = cy - kR; y <= cy + kR; ++y) {
        const uchar* up = img.ptr(y - 1);
        const uchar* row = img.ptr(y);
        const uchar* down = img.ptr(y + 1);
        for (int x = cx - kR; x <= cx + kR; ++x) {
          double gx = row[x + 1] - row[x - 1], gy = down[x] - up[x];
          energy += gx * gx + gy * gy;
          sum += row[x];
          squares += static_cast<double>(row[x]) * row[x];
          n += 1;
        }
      }
    }
    double variance = n > 0 ? squares / n - (sum / n) * (sum / n) : 0;
    return n > 0 ? energy / n / (variance + 1.0) : 0;
  };
  // Only windows wholly inside both pictures.
  std::vector<cv::Point2f> a, b;
  auto inside = [&](const cv::Mat& img, cv::Point2f p) {
    return p.x >= kR + 2 && p.y >= kR + 2 && p.x < img.cols - kR - 2 && p.y < img.rows - kR - 2;
  };
  for (size_t i = 0; i < seen.size(); ++i)
    if (inside(frame, seen[i]) && inside(picture, laid[i])) {
      a.push_back(seen[i]);
      b.push_back(laid[i]);
    }
  if (a.size() < 8) return 0;
  double own = measure(picture, b);
  return own > 0 ? measure(frame, a) / own : 0;
}

// How blurred a frame is around points against a picture laid over it
// (`seen` in the frame, `laid` in the picture): the Gaussian's sigma, in
// pixels, that gives the picture the frame's detail there, found by halving
// its range (0: about as sharp as the picture, or too few windows to tell).
double BlurOf(const cv::Mat& frame, const std::vector<cv::Point2f>& seen, const cv::Mat& picture,
              const std::vector<cv::Point2f>& laid) {
  std::vector<cv::Point2f> a, b;
  const size_t stride = std::max<size_t>(1, seen.size() / kBlurSamplePoints);
  for (size_t i = 0; i < seen.size(); i += stride) {
    a.push_back(seen[i]);
    b.push_back(laid[i]);
  }
  const double detail = PatchDetail(frame, a, picture, b);
  if (detail <= 0 || detail >= kMeasureBlurBelow) return 0;
  double lo = 0, hi = kMostBlur;
  cv::Mat blurred;
  for (int i = 0; i < 5; ++i) {
    const double sigma = (lo + hi) / 2;
    cv::GaussianBlur(picture, blurred, {0, 0}, sigma);
    (PatchDetail(frame, a, blurred, b) < 1 ? lo : hi) = sigma;
  }
  return (lo + hi) / 2;
}

// Normalised correlation of two pictures inside `mask`.
double Agreement(const cv::Mat& a, const cv::Mat& b, const cv::Mat& mask) {
  cv::Mat fa, fb;
  a.convertTo(fa, CV_32F);
  b.convertTo(fb, CV_32F);
  cv::Scalar ma = cv::mean(fa, mask), mb = cv::mean(fb, mask);
  fa -= ma;
  fb -= mb;
  cv::Mat zero = mask == 0;
  fa.setTo(0, zero);
  fb.setTo(0, zero);
  double ab = fa.dot(fb), aa = fa.dot(fa), bb = fb.dot(fb);
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

}  // namespace

double CameraTracker::Spread(const std::vector<cv::Point2f>& ref) const {
  if (ref.size() < 3) return 0;
  std::vector<cv::Point2f> hull;
  cv::convexHull(ref, hull);
  return cv::contourArea(hull) / (static_cast<double>(marker_.image.cols) * marker_.image.rows);
}

CameraTracker::CameraTracker(MarkerModel marker, TrackerSettings settings, std::optional<CameraIntrinsics> calibration)
    : marker_(std::move(marker)),
      settings_(settings),
      calibration_(std::move(calibration)),
      buttons_(marker_, settings_),
      filter_(settings.positionMinCutoff, settings.positionBeta, settings.rotationMinCutoff, settings.rotationBeta,
              settings.derivativeCutoff) {
  // One thread: the same frames give the same reports, and one core is what the app gets.
  cv::setNumThreads(1);
  // No OpenCL either: a device would compute some steps in its own floats, and probing for
  // one loads drivers the tracker never uses.
  cv::ocl::setUseOpenCL(false);
  greyLevels_ = {marker_.grey};
  for (int i = 0; i < 3; ++i) {
    cv::Mat next;
    cv::pyrDown(greyLevels_.back(), next);
    greyLevels_.push_back(next);
  }
  reference_ = HammingIndex(marker_.features.descriptors, &marker_.features.points, kSamePoint);
  orb_ = cv::ORB::create(settings_.frameFeatures, 1.2f, 6, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, 20);
  smallOrb_ = cv::ORB::create(300, 1.2f, 4, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, 20);
}

void CameraTracker::PrepareCamera(cv::Size size) {
  if (camera_.size == size) return;
  camera_ = calibration_ ? calibration_->ScaledTo(size) : CameraIntrinsics::FromFieldOfView(size, settings_.fieldOfView);
  scale_ = size.width / 640.0;
  // A stated lens distortion is taken out of the whole picture once, so that
  // every later step (detection, flow, refinement, the camera's motion, the
  // buttons) works on a pinhole camera's picture: straight lines stay straight
  // and one homography holds for the whole marker.
  undistortX_.release();
  undistortY_.release();
  if (!camera_.distortion.empty() && cv::countNonZero(camera_.distortion) > 0)
    cv::initUndistortRectifyMap(cv::Mat(camera_.matrix), camera_.distortion, cv::noArray(), cv::Mat(camera_.matrix), size,
                                CV_16SC2, undistortX_, undistortY_);
}

bool CameraTracker::Plausible(const cv::Matx33d& h, cv::Size frame) const {
  std::vector<cv::Point2f> quad;
  cv::perspectiveTransform(Corners(marker_.image), quad, cv::Mat(h));
  for (auto& p : quad)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 1e5 || std::fabs(p.y) > 1e5) return false;
  if (!cv::isContourConvex(quad)) return false;
  // Same winding as the picture: a mirrored fit is a false match.
  double area = cv::contourArea(quad, true);
  if (area <= 0) return false;
  if (area < 300 * scale_ * scale_ || area > 50.0 * frame.area()) return false;
  double shortest = 1e9, longest = 0;
  for (int i = 0; i < 4; ++i) {
    double d = cv::norm(quad[i] - quad[(i + 1) % 4]);
    shortest = std::min(shortest, d);
    longest = std::max(longest, d);
  }
  return shortest > 0.08 * longest;
}

CameraTracker::Fit CameraTracker::FitPoints(std::vector<cv::Point2f>& ref, std::vector<cv::Point2f>& cur, double pixels,
                                            cv::Size frame) const {
  Fit f;
  if (ref.size() < 4) return f;
  std::vector<uchar> mask;
  cv::Mat h = cv::findHomography(ref, cur, cv::RHO, pixels, mask, 2000, 0.995);
  if (h.empty()) return f;
  KeepWhere(ref, mask);
  KeepWhere(cur, mask);
  f.h = cv::Matx33d(h);
  if (!Plausible(f.h, frame)) return Fit{};
  f.inliers = static_cast<int>(ref.size());
  f.ref = ref;
  f.cur = cur;
  return f;
}

CameraTracker::Fit CameraTracker::FollowMarker(const std::vector<cv::Mat>& pyramid, const cv::Mat& grey) {
  followedWell_ = false;
  // Optical flow from the last frame says roughly where the marker went...
  // A spread-out sample of the points is enough for that.
  // After a frame the flow's fit stood for alone, this one is refined and
  // its flow only has to bring the picture within reach: fewer points do.
  std::vector<cv::Point2f> ref = refPts_, from = curPts_;
  KeepSpread(ref, from, flowOnlyLast_ ? kReachPoints : kFollowPoints);
  std::vector<cv::Point2f> next;
  std::vector<uchar> st;
  FlowHalf(prevPyr_, pyramid, from, next, st, grey.size());
  const size_t tried = from.size();
  KeepWhere(ref, st);
  KeepWhere(next, st);
  Fit flow = FitPoints(ref, next, settings_.ransacPixels * scale_, grey.size());
  if (static_cast<double>(flow.inliers) < kMinRefineShare * static_cast<double>(tried)) flow = Fit{};
  // ...and the picture laid there, pulled onto the frame, says exactly where:
  // no drift builds up from frame to frame, and points under a finger drop out.
  // Once the flow has placed it (within a pixel or so), one pass on the
  // picture itself is enough; without, a rough pass brings the picture close
  // and a second settles the points. Points carried through held (blurred or
  // dark) frames may lean with the blur: they get both passes too.
  if (flow.inliers >= settings_.minTrackedInliers && last_ != TrackingStatus::Limited) {
    // When nearly every point followed agrees, the flow's fit is already
    // close, and every other frame takes it as it is: the next frame's
    // refinement pulls the points back onto the picture before any drift
    // builds up. The sharpness is the last refinement's.
    // Not on a small marker (it spans too few of the half-size picture's
    // pixels), nor in fast motion or blur, where that flow is least exact.
    std::vector<cv::Point2f> quad, was;
    cv::perspectiveTransform(Corners(marker_.image), quad, cv::Mat(flow.h));
    cv::perspectiveTransform(Corners(marker_.image), was, cv::Mat(h_));
    double moved = 0;
    for (size_t i = 0; i < quad.size(); ++i) moved = std::max(moved, cv::norm(quad[i] - was[i]));
    followedWell_ = lastSharpness_ >= kFlowOnlySharpness && static_cast<double>(flow.inliers) >= kFlowOnlyShare * static_cast<double>(tried);
    if (!flowOnlyLast_ && followedWell_ && cv::norm(quad[1] - quad[0]) >= kFlowOnlyWidth * scale_ && moved <= kFlowOnlyMotion * scale_) {
      flowOnlyLast_ = true;
      flow.sharpness = lastSharpness_;
      return flow;
    }
    flowOnlyLast_ = false;
    Fit exact = Refine(grey, flow.h, 0, flow.cur, kFollowRefinePoints);
    return exact.inliers >= flow.inliers / 2 ? exact : flow;
  }
  flowOnlyLast_ = false;
  Fit exact = flow.inliers >= settings_.minLimitedInliers ? Refine(grey, flow.h, 1, flow.cur, kRoughPoints)
                                                          : Refine(grey, h_, 2);
  if (exact.inliers >= settings_.minTrackedInliers) {
    // Once more from the better fit: the picture then lies closer still and the flow settles finer.
    Fit finer = Refine(grey, exact.h, 0, exact.cur);
    if (finer.inliers >= exact.inliers * 3 / 4) exact = std::move(finer);
  }
  return exact.inliers >= flow.inliers / 2 ? exact : flow;
}

CameraTracker::Fit CameraTracker::Detect(const cv::Mat& grey, cv::Rect around) {
  std::vector<cv::KeyPoint> kps;
  cv::Mat desc;
  if (around.empty()) {
    orb_->detectAndCompute(grey, cv::noArray(), kps, desc);
  } else {
    // Only around the marker, with fewer corners: matching them against the
    // reference features is most of a detection's cost.
    orb_->setMaxFeatures(settings_.frameFeatures / 2);
    orb_->detectAndCompute(grey(around), cv::noArray(), kps, desc);
    orb_->setMaxFeatures(settings_.frameFeatures);
    for (cv::KeyPoint& k : kps) k.pt += cv::Point2f(static_cast<float>(around.x), static_cast<float>(around.y));
  }
  Fit f = MatchFeatures(grey, kps, desc, 1);
  if (around.empty() && f.inliers < settings_.minDetectInliers) f = DetectSmall(grey, kps);
  return f;
}

CameraTracker::Fit CameraTracker::MatchFeatures(const cv::Mat& picture, const std::vector<cv::KeyPoint>& kps,
                                                const cv::Mat& desc, double k) {
  if (desc.rows < settings_.minDetectInliers) return {};
  std::vector<cv::Point2f> ref, cur;
  for (const HammingMatch& m : reference_.Match(desc)) {
    if (m.train < 0 || m.best >= settings_.matchRatio * m.second) continue;
    ref.push_back(marker_.features.points[static_cast<size_t>(m.train)]);
    cur.push_back(kps[static_cast<size_t>(m.query)].pt);
  }
  if (static_cast<int>(ref.size()) < settings_.minDetectInliers) return {};
  Fit f = FitPoints(ref, cur, settings_.ransacPixels * 1.5 * scale_ * k, picture.size());
  if (f.inliers < settings_.minDetectInliers) return {};
  auto refine = [&](const cv::Matx33d& h, int levels, const std::vector<cv::Point2f>& seen, size_t points) {
    return k == 1 ? Refine(picture, h, levels, seen, points) : RefineOn(picture, h, levels, seen, points, k);
  };
  Fit r = refine(f.h, 2, f.cur, kRoughPoints);
  if (r.inliers >= settings_.minTrackedInliers) {
    Fit finer = refine(r.h, 0, r.cur, kRefinePoints);
    if (finer.inliers >= r.inliers * 3 / 4) r = std::move(finer);
  }
  // The refined points are exact; the matches only found the marker.
  return r.inliers >= settings_.minTrackedInliers || r.inliers >= f.inliers ? r : f;
}

CameraTracker::Fit CameraTracker::DetectSmall(const cv::Mat& grey, const std::vector<cv::KeyPoint>& kps) {
  // A distant marker spans too few pixels for the frame's corners to describe
  // it (one corner's patch covers most of it), but its print is denser in
  // corners than what lies around it: the densest patch of the frame's
  // corners is looked at again, enlarged, where the reference features of
  // the picture's own size describe it. The enlarged picture is refined too:
  // its points are finer than the frame's pixels.
  const double cell = kSmallCell * scale_;
  const cv::Size cells(static_cast<int>(std::ceil(grey.cols / cell)), static_cast<int>(std::ceil(grey.rows / cell)));
  if (kps.size() < static_cast<size_t>(settings_.minDetectInliers) || cells.width < 3 || cells.height < 3) return {};
  cv::Mat count(cells, CV_32F, cv::Scalar(0));
  for (const cv::KeyPoint& kp : kps)
    count.at<float>(std::min(cells.height - 1, static_cast<int>(kp.pt.y / cell)),
                    std::min(cells.width - 1, static_cast<int>(kp.pt.x / cell))) += 1;
  cv::boxFilter(count, count, -1, {3, 3}, {-1, -1}, false, cv::BORDER_CONSTANT);
  cv::Point peak;
  double most = 0;
  cv::minMaxLoc(count, nullptr, &most, nullptr, &peak);
  if (most < settings_.minDetectInliers) return {};
  // Centred on the corners around the peak.
  cv::Point2f centre(0, 0);
  float n = 0;
  const cv::Point2f at((static_cast<float>(peak.x) + 0.5f) * static_cast<float>(cell),
                       (static_cast<float>(peak.y) + 0.5f) * static_cast<float>(cell));
  for (const cv::KeyPoint& kp : kps)
    if (std::fabs(kp.pt.x - at.x) < 1.5 * cell && std::fabs(kp.pt.y - at.y) < 1.5 * cell) {
      centre += kp.pt;
      n += 1;
    }
  if (n == 0) return {};
  centre *= 1.0f / n;
  const int side = static_cast<int>(kSmallRegion * scale_);
  cv::Rect region = cv::Rect(cvRound(centre.x) - side / 2, cvRound(centre.y) - side / 2, side, side) &
                    cv::Rect(0, 0, grey.cols, grey.rows);
  if (region.width < side / 2 || region.height < side / 2) return {};
  const double k = kSmallEnlarge;
  cv::Mat enlarged;
  cv::resize(grey(region), enlarged, {}, k, k, cv::INTER_LINEAR);
  std::vector<cv::KeyPoint> near;
  cv::Mat desc;
  smallOrb_->detectAndCompute(enlarged, cv::noArray(), near, desc);
  Fit f = MatchFeatures(enlarged, near, desc, k);
  if (f.inliers == 0) return {};
  // Back to the frame's pixels. The enlarged picture is softer than the
  // picture laid at its size: the sharpness is judged on the frame itself.
  const cv::Matx33d back(1 / k, 0, region.x, 0, 1 / k, region.y, 0, 0, 1);
  f.h = back * f.h;
  for (cv::Point2f& p : f.cur)
    p = cv::Point2f(static_cast<float>(p.x / k + region.x), static_cast<float>(p.y / k + region.y));
  f.sharpness = -1;
  return f;
}

cv::Rect CameraTracker::Around(const cv::Matx33d& h, cv::Size frame) const {
  std::vector<cv::Point2f> quad;
  cv::perspectiveTransform(Corners(marker_.image), quad, cv::Mat(h));
  cv::Rect box = cv::boundingRect(quad);
  // ORB's corners need a border of their own (its edge threshold) around them.
  const int margin = std::max(box.width, box.height) / 5 + 32;
  box = cv::Rect(box.x - margin, box.y - margin, box.width + 2 * margin, box.height + 2 * margin) &
        cv::Rect(0, 0, frame.width, frame.height);
  return box.width >= 96 && box.height >= 96 ? box : cv::Rect(0, 0, frame.width, frame.height);
}

bool CameraTracker::Lay(const cv::Mat& grey, const cv::Matx33d& h, Laid& out) const {
  cv::perspectiveTransform(Corners(marker_.image), out.quad, cv::Mat(h));
  cv::Rect box = cv::boundingRect(out.quad);
  box.x -= 12;
  box.y -= 12;
  box.width += 24;
  box.height += 24;
  box &= cv::Rect(0, 0, grey.cols, grey.rows);
  if (box.width < 24 || box.height < 24) return false;
  out.box = box;
  out.shift = cv::Matx33d(1, 0, -box.x, 0, 1, -box.y, 0, 0, 1);
  // From the level of the picture's pyramid nearest the size it is seen at, as
  // a camera's pixels would average it (a bilinear shrink would alias).
  double shown = cv::norm(out.quad[1] - out.quad[0]) / marker_.image.cols;
  size_t level = 0;
  while (level + 1 < greyLevels_.size() && shown < 0.5 / (1 << level)) ++level;
  double k = static_cast<double>(marker_.grey.cols) / greyLevels_[level].cols;
  cv::warpPerspective(greyLevels_[level], out.warped, cv::Mat(out.shift * h * cv::Matx33d(k, 0, 0, 0, k, 0, 0, 0, 1)),
                      box.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, 0);
  out.mask = cv::Mat(box.size(), CV_8U, cv::Scalar(0));
  std::vector<cv::Point> poly;
  for (auto& p : out.quad) poly.emplace_back(cvRound(p.x) - box.x, cvRound(p.y) - box.y);
  cv::fillConvexPoly(out.mask, poly, 255);
  return true;
}

CameraTracker::Fit CameraTracker::Refine(const cv::Mat& grey, const cv::Matx33d& h, int levels,
                                         const std::vector<cv::Point2f>& seen, size_t points) {
  // A marker that fills much of the frame is refined on the half-size
  // picture: as exact for its size, at a quarter of the work.
  std::vector<cv::Point2f> quad;
  cv::perspectiveTransform(Corners(marker_.image), quad, cv::Mat(h));
  if (half_.empty() || cv::norm(quad[1] - quad[0]) < kHalfRefineWidth * scale_) return RefineOn(grey, h, levels, seen, points, 1);
  const cv::Matx33d down(0.5, 0, 0, 0, 0.5, 0, 0, 0, 1), up(2, 0, 0, 0, 2, 0, 0, 0, 1);
  std::vector<cv::Point2f> seenHalf(seen.size());
  for (size_t i = 0; i < seen.size(); ++i) seenHalf[i] = seen[i] * 0.5f;
  Fit f = RefineOn(half_, down * h, levels, seenHalf, points, 0.5);
  f.h = up * f.h;
  for (auto& p : f.cur) p *= 2.0f;
  return f;
}

CameraTracker::Fit CameraTracker::RefineOn(const cv::Mat& grey, const cv::Matx33d& h, int levels,
                                           const std::vector<cv::Point2f>& seen, size_t points, double k) {
  // The picture laid over the frame where `h` puts it, matched in brightness,
  // then every strong corner of it pulled onto the frame by optical flow: many
  // more points, and sub-pixel ones, than descriptor matches give. Only the
  // marker's surroundings are warped. `k`: the frame's pixels per full-size pixel.
  Laid laid;
  if (!Lay(grey, h, laid)) return {};
  const cv::Rect box = laid.box;
  const cv::Matx33d shift = laid.shift;
  const std::vector<cv::Point2f>& quad = laid.quad;
  cv::Mat warped = laid.warped, mask = laid.mask;
  cv::Mat target = grey(box);
  // A hand over part of the marker would pull the brightness match (and with
  // it every point's flow) toward its own shade: the match starts from around
  // points known to be uncovered, then takes every pixel of the picture that
  // agrees with that start. Pixels on a sparse grid are plenty for a gain and
  // an offset.
  std::vector<cv::Point> grid, start;
  for (int y = 1; y < box.height; y += kBrightnessStep)
    for (int x = 1; x < box.width; x += kBrightnessStep)
      if (mask.at<uchar>(y, x)) grid.emplace_back(x, y);
  if (seen.size() >= 8) {
    for (auto& p : seen) {
      cv::Point c(cvRound(p.x) - box.x, cvRound(p.y) - box.y);
      for (int y = c.y - kRefineWindow.height / 2; y <= c.y + kRefineWindow.height / 2; y += kBrightnessStep)
        for (int x = c.x - kRefineWindow.width / 2; x <= c.x + kRefineWindow.width / 2; x += kBrightnessStep)
          if (x >= 0 && y >= 0 && x < box.width && y < box.height && mask.at<uchar>(y, x)) start.emplace_back(x, y);
    }
  } else {
    start = grid;
  }
  auto match = [&](const std::vector<cv::Point>& at, double& gain, double& offset) {
    double sw = 0, st = 0, sww = 0, stt = 0, n = static_cast<double>(at.size());
    for (const cv::Point& q : at) {
      double w = warped.at<uchar>(q), t = target.at<uchar>(q);
      sw += w, st += t, sww += w * w, stt += t * t;
    }
    double mw = sw / n, mt = st / n;
    double dw = std::sqrt(std::max(0.0, sww / n - mw * mw)), dt = std::sqrt(std::max(0.0, stt / n - mt * mt));
    if (dw < 1) return false;
    gain = dt / dw;
    offset = mt - gain * mw;
    return true;
  };
  double gain = 1, offset = 0;
  if (start.size() < 8 || !match(start, gain, offset)) return {};
  {
    auto off = [&](const cv::Point& q) { return std::fabs(gain * warped.at<uchar>(q) + offset - target.at<uchar>(q)); };
    double sum = 0;
    for (const cv::Point& q : start) sum += off(q);
    double limit = std::max(8.0, 3.0 * sum / static_cast<double>(start.size()));
    std::vector<cv::Point> agree;
    for (const cv::Point& q : grid)
      if (off(q) < limit) agree.push_back(q);
    if (agree.size() > static_cast<size_t>(200 / (kBrightnessStep * kBrightnessStep)) && !match(agree, gain, offset)) return {};
  }
  warped.convertTo(warped, -1, gain, offset);
  std::vector<cv::Point2f> ref, at;
  const float margin = 8;
  for (auto& p : marker_.features.flowPoints)
    if (p.x > margin && p.y > margin && p.x < marker_.image.cols - margin && p.y < marker_.image.rows - margin)
      ref.push_back(p);
  if (ref.empty()) return {};
  cv::perspectiveTransform(ref, at, cv::Mat(shift * h));
  // A flow window that reaches over the picture's edge would compare the table
  // with the warp's empty border and pull the point: only whole windows count.
  std::vector<cv::Point2f> local;
  for (auto& p : quad) local.emplace_back(p.x - box.x, p.y - box.y);
  std::vector<uchar> inside(at.size());
  for (size_t i = 0; i < at.size(); ++i)
    inside[i] = at[i].x > 10 && at[i].y > 10 && at[i].x < box.width - 10 && at[i].y < box.height - 10 &&
                cv::pointPolygonTest(local, at[i], true) > kRefineWindow.width / 2 + 1;
  KeepWhere(ref, inside);
  KeepWhere(at, inside);
  if (ref.size() < 4) return {};
  // Enough corners for a sub-pixel fit, spread over the picture, and no more:
  // the flow's cost grows with them.
  KeepSpread(ref, at, points);
  // A small marker's pyramid runs out of picture within a level or two: the
  // flow's windows would see mostly the empty border there.
  while (levels > 0 && std::min(box.width, box.height) >> levels < kRefineTopLevel) --levels;
  std::vector<cv::Point2f> next = at;
  std::vector<uchar> st;
  std::vector<float> err;
  cv::calcOpticalFlowPyrLK(warped, target, at, next, st, err, kRefineWindow, levels, kFlowStop, cv::OPTFLOW_USE_INITIAL_FLOW);
  // A window that differs much more from the picture than most do lies over
  // something else (a finger's edge, a glare): its point would pull the fit.
  std::vector<float> good;
  for (size_t i = 0; i < st.size(); ++i)
    if (st[i]) good.push_back(err[i]);
  float limit = 0;
  if (!good.empty()) {
    std::nth_element(good.begin(), good.begin() + static_cast<long>(good.size() / 2), good.end());
    limit = 1.5f * good[good.size() / 2] + 1.0f;
  }
  for (size_t i = 0; i < st.size(); ++i) {
    st[i] = st[i] && err[i] <= limit && cv::norm(next[i] - at[i]) < 10 * scale_ * k;
    next[i] += cv::Point2f(static_cast<float>(box.x), static_cast<float>(box.y));
  }
  const size_t tried = ref.size();
  KeepWhere(ref, st);
  KeepWhere(next, st);
  Fit f = FitPoints(ref, next, kRefinePixels * scale_ * k, grey.size());
  // Laid in the right place, most of the picture's corners land where they
  // should; a few agreeing by chance out of many is a wrong place.
  if (static_cast<double>(f.inliers) < kMinRefineShare * static_cast<double>(tried)) return {};
  // How sharp the marker is around the points that agree, against the laid picture.
  std::vector<cv::Point2f> laidAt, seenAt(f.cur.size());
  cv::perspectiveTransform(f.ref, laidAt, cv::Mat(shift * h));
  for (size_t i = 0; i < f.cur.size(); ++i) seenAt[i] = f.cur[i] - cv::Point2f(static_cast<float>(box.x), static_cast<float>(box.y));
  f.sharpness = PatchDetail(target, seenAt, warped, laidAt);
  // A blurred marker: how far its blur spreads against its size.
  if (f.sharpness > 0 && f.sharpness < kMeasureBlurBelow)
    f.blur = BlurOf(target, seenAt, warped, laidAt) / std::sqrt(std::fabs(cv::contourArea(quad)));
  return f;
}

bool CameraTracker::FollowBackground(const std::vector<cv::Mat>& pyramid, cv::Size size, cv::Matx33d& motion) {
  if (prevPyr_.empty()) return false;
  // Found in the last frame, around the marker where it was then.
  if (bgPts_.size() < 8) SeedBackground(prevPyr_[0], &h_);
  if (bgPts_.size() < 8) return false;
  std::vector<cv::Point2f> next;
  std::vector<uchar> st;
  FlowHalf(prevPyr_, pyramid, bgPts_, next, st, size);
  std::vector<cv::Point2f> prev = bgPts_;
  KeepWhere(prev, st);
  KeepWhere(next, st);
  bgPts_ = next;
  if (prev.size() < 12) return false;
  std::vector<uchar> mask;
  cv::Mat g = cv::findHomography(prev, next, cv::RANSAC, 2.0 * scale_, mask, 2000, 0.995);
  if (g.empty() || cv::countNonZero(mask) < 12) return false;
  KeepWhere(bgPts_, mask);
  motion = cv::Matx33d(g);
  return true;
}

void CameraTracker::SeedBackground(const cv::Mat& small, const cv::Matx33d* marker) {
  // Found at half size: plenty for a camera motion, and a quarter of the work.
  cv::Mat mask(small.size(), CV_8U, cv::Scalar(255));
  if (marker) {
    std::vector<cv::Point2f> quad;
    cv::perspectiveTransform(Corners(marker_.image), quad, cv::Mat(*marker));
    std::vector<cv::Point> poly;
    for (auto& p : quad) poly.emplace_back(cvRound(p.x / 2), cvRound(p.y / 2));
    cv::fillConvexPoly(mask, poly, 0);
    cv::erode(mask, mask, cv::Mat(), {-1, -1}, 6);
  }
  std::vector<cv::Point2f> pts;
  cv::goodFeaturesToTrack(small, pts, settings_.backgroundPoints, 0.01, 6, mask, 3);
  for (auto& p : pts) p *= 2.0f;
  bgPts_ = std::move(pts);
  bgAge_ = 0;
}

void CameraTracker::Lose() {
  refPts_.clear();
  curPts_.clear();
  flowOnlyLast_ = false;
  followedWell_ = false;
  lastSharpness_ = -1;
  filter_.Reset();
}

void CameraTracker::Reset() {
  Lose();
  prevPyr_.clear();
  bgPts_.clear();
  last_ = TrackingStatus::NoPose;
  lastGood_ = -1;
  sinceDetect_ = 0;
  buttons_.ReleaseAll();
}

void CameraTracker::UseCalibration(std::optional<CameraIntrinsics> calibration) {
  calibration_ = std::move(calibration);
  camera_ = {};  // made again for the next frame's size
}

double CameraTracker::MarkerSharpness(const cv::Mat& grey, const cv::Matx33d& h, const std::vector<cv::Point2f>& seen) const {
  // The frame's detail at the picture's corners, against the picture's own
  // laid at the same place and size: neither the marker's size nor the table
  // around it moves the measure. A blurred marker still agrees with the
  // picture in its coarse shapes; a covered one does not, and is not blurred
  // but gone.
  Laid laid;
  if (!Lay(grey, h, laid)) return 0;
  cv::Mat inner;
  cv::erode(laid.mask, inner, cv::Mat(), {-1, -1}, 4);
  if (seen.size() >= 8) {
    // Only around the points that agree: a hand over the rest is not blur.
    cv::Mat near(laid.box.size(), CV_8U, cv::Scalar(0));
    for (auto& p : seen)
      cv::circle(near, cv::Point(cvRound(p.x) - laid.box.x, cvRound(p.y) - laid.box.y), kRefineWindow.width, 255, cv::FILLED);
    inner &= near;
  }
  if (cv::countNonZero(inner) < 400) return 0;
  cv::Mat frame = grey(laid.box);
  double size = cv::norm(laid.quad[1] - laid.quad[0]);
  double coarse = std::max(2.0, size / 25);
  cv::Mat a, b;
  cv::GaussianBlur(frame, a, {0, 0}, coarse);
  cv::GaussianBlur(laid.warped, b, {0, 0}, coarse);
  if (Agreement(a, b, inner) < 0.5) return 0;
  std::vector<cv::Point2f> corners, at;
  cv::perspectiveTransform(marker_.features.flowPoints, corners, cv::Mat(laid.shift * h));
  for (const cv::Point2f& p : corners)
    if (p.x >= 0 && p.y >= 0 && p.x < inner.cols && p.y < inner.rows && inner.at<uchar>(cvRound(p.y), cvRound(p.x)))
      at.push_back(p);
  return PatchDetail(frame, at, laid.warped, at);
}

bool CameraTracker::Trustworthy(const Fit& fit, const Step& step) const {
  // Points bunched in one corner of the picture (the marker half out of view)
  // pin its position but not its slant: they count as too few. A fresh find
  // needs fewer than following does: its points have passed a detection.
  if (Spread(fit.ref) < settings_.minInlierSpread) return false;
  return fit.inliers >= settings_.minTrackedInliers ||
         (fit.found && !step.measuredLast && fit.inliers >= settings_.minDetectInliers);
}

CameraTracker::PoorView CameraTracker::WhyPoor(Step& step, const Fit& fit, TrackResult& out) const {
  // Dark or blurred frames only count while the marker should be in view: then
  // they are why few points agree.
  if (step.inView || step.blurred) {
    if (out.brightness < settings_.darkLevel) return PoorView::TooDark;
    if (step.blurred) return PoorView::TooBlurred;  // a fit was found, on a marker too blurred
    if (out.sharpness < 0) out.sharpness = static_cast<float>(MarkerSharpness(step.grey, h_));
    if (out.sharpness > 0 && out.sharpness < settings_.blurLevel) return PoorView::TooBlurred;
  }
  return fit.inliers > 0 ? PoorView::FewPoints : PoorView::NotInView;
}

bool CameraTracker::CameraMotion(Step& step) {
  // The camera's own motion, seen in the rest of the picture, is needed only
  // when the marker's points do not place it; while they do, the marker's
  // motion is the camera's (the gem lies on the table) and nothing is followed.
  if (!step.motionTried) {
    step.motionTried = true;
    step.moved = settings_.extendedTracking && step.shown && FollowBackground(step.pyramid, step.grey.size(), step.motion);
  }
  return step.moved;
}

bool CameraTracker::CheckPicture(const cv::Mat& frame, Step& step, std::string& why) {
  if (frame.empty()) {
    why = "empty frame";
    return false;
  }
  if (frame.depth() != CV_8U || (frame.channels() != 1 && frame.channels() != 3 && frame.channels() != 4) ||
      frame.cols < 32 || frame.rows < 32) {
    why = "unusable frame (8-bit grey or colour, at least 32 x 32 pixels)";
    return false;
  }
  cv::Mat bgr;
  if (frame.channels() == 1) cv::cvtColor(frame, bgr, cv::COLOR_GRAY2BGR);
  else if (frame.channels() == 4) cv::cvtColor(frame, bgr, cv::COLOR_BGRA2BGR);
  else bgr = frame;
  if (prevSize_ != bgr.size()) Reset();
  prevSize_ = bgr.size();
  PrepareCamera(bgr.size());
  // Into the tracker's own buffers: the same size every frame, so nothing is allocated.
  if (!undistortX_.empty()) {
    cv::remap(bgr, undistorted_, undistortX_, undistortY_, cv::INTER_LINEAR);
    step.bgr = undistorted_;
  } else {
    step.bgr = bgr;
  }
  cv::cvtColor(step.bgr, grey_, cv::COLOR_BGR2GRAY);
  step.grey = grey_;
  return true;
}

void CameraTracker::MeasureView(Step& step, TrackResult& out) {
  const cv::Mat& grey = step.grey;
  out.brightness = static_cast<float>(cv::mean(grey)[0]);
  step.shown = last_ != TrackingStatus::NoPose;
  step.measuredLast = last_ == TrackingStatus::Tracked || last_ == TrackingStatus::Detected || last_ == TrackingStatus::Limited;
  if (step.shown) {
    std::vector<cv::Point2f> quad, common,
        frame = {{0, 0}, {float(grey.cols), 0}, {float(grey.cols), float(grey.rows)}, {0, float(grey.rows)}};
    cv::perspectiveTransform(Corners(marker_.image), quad, cv::Mat(h_));
    double area = std::fabs(cv::contourArea(quad));
    step.inView = area > 0 && cv::isContourConvex(quad) && cv::intersectConvexConvex(quad, frame, common) > 0.5 * area;
  }
  // Frame-to-frame flow runs on the half-size picture: it only has to bring
  // the marker's points within reach of the refinement, which is exact.
  // The pyramid is built into the one two frames back, whose buffers fit.
  cv::pyrDown(grey, half_);
  step.pyramid = std::move(sparePyr_);
  cv::buildOpticalFlowPyramid(half_, step.pyramid, kFlowWindow, kFlowLevels);
}

CameraTracker::Fit CameraTracker::FindFit(Step& step, TrackResult& out) {
  Fit fit;
  if (!curPts_.empty() && !prevPyr_.empty()) fit = FollowMarker(step.pyramid, step.grey);
  const bool following = fit.inliers >= settings_.minTrackedInliers;
  // While the followed points nearly all agree on a sharp marker, the
  // refinement keeps the fit exact on its own and the detection (the costliest
  // step) only guards against a wrong lock: it comes less often.
  const int interval = settings_.redetectInterval * (following && followedWell_ ? kConfidentRedetect : 1);
  if (!following || ++sinceDetect_ >= interval) {
    out.detection = true;
    sinceDetect_ = 0;
    // While the marker is followed, the periodic detection looks only where it is.
    Fit d = Detect(step.grey, following ? Around(fit.h, step.grey.size()) : cv::Rect());
    // A fresh detection also takes away whatever the flow has drifted.
    if (d.inliers >= settings_.minDetectInliers && (d.inliers >= settings_.minTrackedInliers || d.inliers > fit.inliers)) {
      fit = std::move(d);
      fit.found = true;
    }
  }
  // Where the camera's motion says the marker is now, it may be in view again
  // (or uncovered): the picture laid there finds it sooner than a detection in
  // a blurred frame.
  if (!Trustworthy(fit, step) && step.shown &&
      step.seconds - lastGood_ <= settings_.extendedSeconds && CameraMotion(step)) {
    Fit back = Refine(step.grey, step.motion * h_);
    if (back.inliers > fit.inliers && Spread(back.ref) >= settings_.minInlierSpread) {
      fit = std::move(back);
      fit.found = true;
    }
  }
  return fit;
}

CameraTracker::Decision CameraTracker::DecideStatus(Step& step, Fit& fit, TrackResult& out) {
  Decision d;
  const bool trusted = Trustworthy(fit, step);
  if (trusted) {
    // Points pulled onto a strongly blurred picture still agree with one
    // another but lean toward the blur: such a pose is not measured.
    out.sharpness = static_cast<float>(fit.sharpness >= 0 ? fit.sharpness : MarkerSharpness(step.grey, fit.h, fit.cur));
    step.blurred = (out.sharpness > 0 && out.sharpness < settings_.blurLevel) || fit.blur > kMostBlurShare;
  }
  if (trusted && !step.blurred && PoseOfHomography(fit.h, marker_, camera_, d.raw)) {
    // The one place a fit is accepted, dark or not: its points agree and the
    // marker is sharp enough. Then the pose that puts them best, six degrees
    // of freedom against the homography's eight: steadier from part of the
    // picture.
    std::vector<cv::Point2f> ref, cur;
    const size_t stride = std::max<size_t>(1, fit.ref.size() / kPosePoints);
    for (size_t i = 0; i < fit.ref.size(); i += stride) {
      ref.push_back(fit.ref[i]);
      cur.push_back(fit.cur[i]);
    }
    RefinePoseOnPoints(ref, cur, marker_, camera_, d.raw);
    d.from = PoseFrom::Fit;
    d.h = fit.h;
    d.status = fit.found && !step.measuredLast ? TrackingStatus::Detected : TrackingStatus::Tracked;
    return d;
  }
  static const char* const kWhy[] = {"too dark", "too blurred", "too few points agree", "marker not in view"};
  PoorView poor = WhyPoor(step, fit, out);
  d.why = kWhy[static_cast<int>(poor)];
  const double sinceGood = step.seconds - lastGood_;
  if (step.measuredLast && sinceGood <= settings_.limitedHoldSeconds &&
      (fit.inliers >= settings_.minLimitedInliers || poor == PoorView::TooDark || poor == PoorView::TooBlurred)) {
    // The last good pose is held; the marker's place follows the blurred fit,
    // else the camera's motion where that is known (a few bunched points
    // place it worse), else the few points.
    d.status = TrackingStatus::Limited;
    d.from = PoseFrom::Held;
    d.raw = held_;
    d.h = trusted ? fit.h : CameraMotion(step) ? step.motion * h_ : fit.inliers >= settings_.minLimitedInliers ? fit.h : h_;
    return d;
  }
  if (settings_.extendedTracking && step.shown && sinceGood <= settings_.extendedSeconds && CameraMotion(step) &&
      PoseOfHomography(step.motion * h_, marker_, camera_, d.raw)) {
    d.status = TrackingStatus::ExtendedTracked;
    d.from = PoseFrom::Carried;
    d.h = step.motion * h_;
    d.why.clear();
  }
  return d;
}

void CameraTracker::Commit(Step& step, Decision& d, Fit& fit, TrackResult& out) {
  out.status = d.status;
  out.why = d.why;
  out.inliers = fit.inliers;
  out.hasPose = d.from != PoseFrom::None;
  if (d.from == PoseFrom::Fit) lastGood_ = step.seconds;
  lastSharpness_ = d.from == PoseFrom::Fit ? out.sharpness : -1;
  // The marker's points are followed on while they are its own (a fit, or a
  // few points agreeing in a held frame).
  const bool keepPoints = d.from == PoseFrom::Fit || (d.from == PoseFrom::Held && fit.inliers >= settings_.minLimitedInliers);
  if (out.hasPose) {
    h_ = d.h;
    if (keepPoints) {
      refPts_ = std::move(fit.ref);
      curPts_ = std::move(fit.cur);
    } else {
      refPts_.clear();
      curPts_.clear();
    }
  } else {
    Lose();
  }
  // Points of the rest of the picture are kept only while they carry the
  // marker; the next frame that needs them finds them in this one.
  if (!step.motionTried || !out.hasPose) bgPts_.clear();
  else if (bgPts_.size() < static_cast<size_t>(settings_.backgroundPoints / 2) || ++bgAge_ >= kBackgroundRefresh)
    SeedBackground(step.pyramid[0], &h_);

  if (out.hasPose) {
    held_ = d.raw;
    out.rawPose = d.raw;
    out.pose = d.raw;
    if (!step.shown) filter_.Reset();
    if (settings_.smoothing) filter_.Filter(out.pose.position, out.pose.rotation, static_cast<float>(step.dt));
  }
  if (d.status == TrackingStatus::Tracked || d.status == TrackingStatus::Detected)
    out.buttonChanges = buttons_.Watch(step.bgr, h_);
  else if (d.status != TrackingStatus::Limited)
    out.buttonChanges = buttons_.ReleaseAll();
  last_ = d.status;
  sparePyr_ = std::move(prevPyr_);
  prevPyr_ = std::move(step.pyramid);
}

TrackResult CameraTracker::Process(const cv::Mat& frame, double seconds) {
  TrackResult out;
  Step step;
  step.seconds = seconds;
  if (!CheckPicture(frame, step, out.why)) {
    out.buttonChanges = buttons_.ReleaseAll();
    Reset();
    lastSeconds_ = seconds;
    return out;
  }
  step.dt = std::max(0.0, seconds - lastSeconds_);
  lastSeconds_ = seconds;
  MeasureView(step, out);
  Fit fit = FindFit(step, out);
  Decision d = DecideStatus(step, fit, out);
  Commit(step, d, fit, out);
  return out;
}

}  // namespace gemar
