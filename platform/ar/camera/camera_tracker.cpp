#include "platform/ar/camera/camera_tracker.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>
#include <cmath>

#include "platform/ar/camera/hamming_matcher.h"

namespace gemar {

namespace {

// Frame to frame, on the half-size pictures (as wide as 22 pixels of the frame).
const cv::Size kFlowWindow(11, 11);
// Pulling the picture's corners onto the frame: a wider window averages the
// sensor's noise away, for a steadier pose.
const cv::Size kRefineWindow(17, 17);
constexpr int kFlowLevels = 2;  // above the half-size picture: reaches 60 pixels of the frame
const cv::TermCriteria kFlowStop(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 20, 0.03);
constexpr int kBackgroundRefresh = 15;  // frames between fresh background points
constexpr size_t kFollowPoints = 64;    // marker points followed from frame to frame (the refinement adds the rest)
constexpr size_t kRefinePoints = 120;   // the picture's corners pulled onto the frame at most
constexpr size_t kRoughPoints = 60;     // ...in a first pass that only brings the picture closer
// Refined points are sub-pixel: one that disagrees by more than this (at 640 px
// width) lies over something else, such as the edge of a hand.
constexpr double kRefinePixels = 1.2;
constexpr double kMinRefineShare = 0.35; // of the points tried that must agree for a fit to count

// Pyramidal flow over the half-size pictures of two frames, for points in
// full-size pixels; a point that leaves the frame fails.
void FlowHalf(const std::vector<cv::Mat>& from, const std::vector<cv::Mat>& to, const std::vector<cv::Point2f>& pts,
              std::vector<cv::Point2f>& next, std::vector<uchar>& st, cv::Size size) {
  std::vector<cv::Point2f> half(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) half[i] = pts[i] * 0.5f;
  std::vector<float> err;
  cv::calcOpticalFlowPyrLK(from, to, half, next, st, err, kFlowWindow, kFlowLevels, kFlowStop);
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

std::vector<cv::Point2f> Corners(const cv::Mat& picture) {
  float w = static_cast<float>(picture.cols), h = static_cast<float>(picture.rows);
  return {{0, 0}, {w, 0}, {w, h}, {0, h}};
}

// Laplacian energy relative to contrast: falls as the picture blurs, whatever its brightness.
double Sharpness(const cv::Mat& grey) {
  cv::Mat lap;
  cv::Laplacian(grey, lap, CV_32F);
  cv::Scalar m, s, gm, gs;
  cv::meanStdDev(lap, m, s);
  cv::meanStdDev(grey, gm, gs);
  return (s[0] * s[0]) / (gs[0] * gs[0] + 1.0);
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
  greyLevels_ = {marker_.grey};
  for (int i = 0; i < 3; ++i) {
    cv::Mat next;
    cv::pyrDown(greyLevels_.back(), next);
    greyLevels_.push_back(next);
  }
  orb_ = cv::ORB::create(settings_.frameFeatures, 1.2f, 6, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, 20);
}

void CameraTracker::PrepareCamera(cv::Size size) {
  if (camera_.size == size) return;
  camera_ = calibration_ ? calibration_->ScaledTo(size) : CameraIntrinsics::FromFieldOfView(size, settings_.fieldOfView);
  scale_ = size.width / 640.0;
}

std::vector<cv::Point2f> CameraTracker::Undistort(const std::vector<cv::Point2f>& pts) const {
  if (camera_.distortion.empty() || cv::countNonZero(camera_.distortion) == 0 || pts.empty()) return pts;
  std::vector<cv::Point2f> out;
  cv::undistortPoints(pts, out, cv::Mat(camera_.matrix), camera_.distortion, cv::noArray(), cv::Mat(camera_.matrix));
  return out;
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
  cv::Mat h = cv::findHomography(ref, Undistort(cur), cv::RANSAC, pixels, mask, 2000, 0.995);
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
  // Optical flow from the last frame says roughly where the marker went...
  // A spread-out sample of the points is enough for that.
  std::vector<cv::Point2f> ref, from;
  size_t stride = std::max<size_t>(1, curPts_.size() / kFollowPoints);
  for (size_t i = 0; i < curPts_.size(); i += stride) {
    ref.push_back(refPts_[i]);
    from.push_back(curPts_[i]);
  }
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
  Fit exact = flow.inliers >= settings_.minLimitedInliers ? Refine(grey, flow.h, 1, flow.cur, kRoughPoints)
                                                          : Refine(grey, h_, 2);
  if (exact.inliers >= settings_.minTrackedInliers) {
    // Once more from the better fit: the picture then lies closer still and the flow settles finer.
    Fit finer = Refine(grey, exact.h, 0, exact.cur);
    if (finer.inliers >= exact.inliers * 3 / 4) exact = std::move(finer);
  }
  return exact.inliers >= flow.inliers / 2 ? exact : flow;
}

CameraTracker::Fit CameraTracker::Detect(const cv::Mat& grey) {
  std::vector<cv::KeyPoint> kps;
  cv::Mat desc;
  orb_->detectAndCompute(grey, cv::noArray(), kps, desc);
  if (desc.rows < settings_.minDetectInliers) return {};
  std::vector<cv::Point2f> ref, cur;
  for (const HammingMatch& m : MatchHamming(desc, marker_.features.descriptors)) {
    if (m.train < 0 || m.best >= settings_.matchRatio * m.second) continue;
    ref.push_back(marker_.features.points[static_cast<size_t>(m.train)]);
    cur.push_back(kps[static_cast<size_t>(m.query)].pt);
  }
  if (static_cast<int>(ref.size()) < settings_.minDetectInliers) return {};
  Fit f = FitPoints(ref, cur, settings_.ransacPixels * 1.5 * scale_, grey.size());
  if (f.inliers < settings_.minDetectInliers) return {};
  Fit r = Refine(grey, f.h, 2, f.cur, kRoughPoints);
  if (r.inliers >= settings_.minTrackedInliers) {
    Fit finer = Refine(grey, r.h, 0, r.cur);
    if (finer.inliers >= r.inliers * 3 / 4) r = std::move(finer);
  }
  return r.inliers >= f.inliers ? r : f;
}

CameraTracker::Fit CameraTracker::Refine(const cv::Mat& grey, const cv::Matx33d& h, int levels,
                                         const std::vector<cv::Point2f>& seen, size_t points) {
  // The picture laid over the frame where `h` puts it, matched in brightness,
  // then every strong corner of it pulled onto the frame by optical flow: many
  // more points, and sub-pixel ones, than descriptor matches give. Only the
  // marker's surroundings are warped.
  if (!camera_.distortion.empty() && cv::countNonZero(camera_.distortion) > 0) return {};
  std::vector<cv::Point2f> quad;
  cv::perspectiveTransform(Corners(marker_.image), quad, cv::Mat(h));
  cv::Rect box = cv::boundingRect(quad);
  box.x -= 12;
  box.y -= 12;
  box.width += 24;
  box.height += 24;
  box &= cv::Rect(0, 0, grey.cols, grey.rows);
  if (box.width < 24 || box.height < 24) return {};
  cv::Matx33d shift(1, 0, -box.x, 0, 1, -box.y, 0, 0, 1);
  // From the level of the picture's pyramid nearest the size it is seen at, as
  // a camera's pixels would average it (a bilinear shrink would alias).
  double shown = cv::norm(quad[1] - quad[0]) / marker_.image.cols;
  size_t level = 0;
  while (level + 1 < greyLevels_.size() && shown < 0.5 / (1 << level)) ++level;
  double k = static_cast<double>(marker_.grey.cols) / greyLevels_[level].cols;
  cv::Mat warped;
  cv::warpPerspective(greyLevels_[level], warped, cv::Mat(shift * h * cv::Matx33d(k, 0, 0, 0, k, 0, 0, 0, 1)), box.size(),
                      cv::INTER_LINEAR, cv::BORDER_CONSTANT, 0);
  cv::Mat target = grey(box);
  cv::Mat mask(box.size(), CV_8U, cv::Scalar(0));
  std::vector<cv::Point> poly;
  for (auto& p : quad) poly.emplace_back(cvRound(p.x) - box.x, cvRound(p.y) - box.y);
  cv::fillConvexPoly(mask, poly, 255);
  // A hand over part of the marker would pull the brightness match (and with
  // it every point's flow) toward its own shade: the match starts from around
  // points known to be uncovered, then takes every pixel of the picture that
  // agrees with that start.
  cv::Mat start = mask;
  if (seen.size() >= 8) {
    cv::Mat near(box.size(), CV_8U, cv::Scalar(0));
    for (auto& p : seen)
      cv::circle(near, cv::Point(cvRound(p.x) - box.x, cvRound(p.y) - box.y), kRefineWindow.width, 255, cv::FILLED);
    start = mask & near;
  }
  cv::Scalar wm, ws, gm, gs;
  cv::meanStdDev(warped, wm, ws, start);
  cv::meanStdDev(target, gm, gs, start);
  if (ws[0] < 1) return {};
  double a = gs[0] / ws[0];
  {
    cv::Mat matched, diff;
    warped.convertTo(matched, -1, a, gm[0] - a * wm[0]);
    cv::absdiff(matched, target, diff);
    double limit = std::max(8.0, 3.0 * cv::mean(diff, start)[0]);
    cv::Mat agree = mask & (diff < limit);
    if (cv::countNonZero(agree) > 200) {
      cv::meanStdDev(warped, wm, ws, agree);
      cv::meanStdDev(target, gm, gs, agree);
      if (ws[0] < 1) return {};
      a = gs[0] / ws[0];
    }
  }
  warped.convertTo(warped, -1, a, gm[0] - a * wm[0]);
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
  if (ref.size() > points) {
    std::vector<uchar> take(ref.size(), 0);
    for (size_t i = 0; i < points; ++i) take[i * ref.size() / points] = 1;
    KeepWhere(ref, take);
    KeepWhere(at, take);
  }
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
    st[i] = st[i] && err[i] <= limit && cv::norm(next[i] - at[i]) < 10 * scale_;
    next[i] += cv::Point2f(static_cast<float>(box.x), static_cast<float>(box.y));
  }
  const size_t tried = ref.size();
  KeepWhere(ref, st);
  KeepWhere(next, st);
  Fit f = FitPoints(ref, next, kRefinePixels * scale_, grey.size());
  // Laid in the right place, most of the picture's corners land where they
  // should; a few agreeing by chance out of many is a wrong place.
  if (static_cast<double>(f.inliers) < kMinRefineShare * static_cast<double>(tried)) return {};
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

TrackResult CameraTracker::Process(const cv::Mat& frame, double seconds) {
  TrackResult out;
  auto noPose = [&](const std::string& why) {
    Reset();
    out.status = TrackingStatus::NoPose;
    out.why = why;
    lastSeconds_ = seconds;
    return out;
  };
  if (frame.empty()) {
    out.buttonChanges = buttons_.ReleaseAll();
    return noPose("empty frame");
  }
  if (frame.depth() != CV_8U || (frame.channels() != 1 && frame.channels() != 3 && frame.channels() != 4) ||
      frame.cols < 32 || frame.rows < 32) {
    out.buttonChanges = buttons_.ReleaseAll();
    return noPose("unusable frame (8-bit grey or colour, at least 32 x 32 pixels)");
  }
  cv::Mat bgr, grey;
  if (frame.channels() == 1) cv::cvtColor(frame, bgr, cv::COLOR_GRAY2BGR);
  else if (frame.channels() == 4) cv::cvtColor(frame, bgr, cv::COLOR_BGRA2BGR);
  else bgr = frame;
  cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
  if (prevSize_ != grey.size()) Reset();
  prevSize_ = grey.size();
  PrepareCamera(grey.size());
  double dt = std::max(0.0, seconds - lastSeconds_);
  lastSeconds_ = seconds;
  const bool shown = last_ != TrackingStatus::NoPose;
  const bool measuredLast = last_ == TrackingStatus::Tracked || last_ == TrackingStatus::Detected ||
                            last_ == TrackingStatus::Limited;

  // How good the picture is: over the marker where it was, else over all of it.
  // Dark or blurred frames only hold a pose for a marker that should be in view.
  cv::Rect all(0, 0, grey.cols, grey.rows), roi = all;
  bool inView = false;
  if (shown) {
    std::vector<cv::Point2f> quad, frameQuad = {{0, 0}, {float(grey.cols), 0}, {float(grey.cols), float(grey.rows)}, {0, float(grey.rows)}}, common;
    cv::perspectiveTransform(Corners(marker_.image), quad, cv::Mat(h_));
    double area = std::fabs(cv::contourArea(quad));
    inView = area > 0 && cv::isContourConvex(quad) && cv::intersectConvexConvex(quad, frameQuad, common) > 0.5 * area;
    cv::Rect box = cv::boundingRect(quad) & all;
    if (inView && box.area() >= 32 * 32) roi = box;
  }
  out.brightness = static_cast<float>(cv::mean(grey)[0]);
  out.sharpness = static_cast<float>(Sharpness(grey(roi)));
  const bool dark = out.brightness < settings_.darkLevel;
  const bool blurred = out.sharpness < settings_.blurLevel;
  const bool poorView = inView && (dark || blurred);

  // Frame-to-frame flow runs on the half-size picture: it only has to bring
  // the marker's points within reach of the refinement, which is exact.
  std::vector<cv::Mat> pyramid;
  cv::Mat half;
  cv::pyrDown(grey, half);
  cv::buildOpticalFlowPyramid(half, pyramid, kFlowWindow, kFlowLevels);

  Fit fit;
  if (!curPts_.empty() && !prevPyr_.empty()) fit = FollowMarker(pyramid, grey);
  bool detected = false;
  if (fit.inliers < settings_.minTrackedInliers || ++sinceDetect_ >= settings_.redetectInterval) {
    out.detection = true;
    sinceDetect_ = 0;
    Fit d = Detect(grey);
    // A fresh detection also takes away whatever the flow has drifted.
    if (d.inliers >= settings_.minDetectInliers &&
        (d.inliers >= settings_.minTrackedInliers || d.inliers > fit.inliers)) {
      fit = std::move(d);
      detected = true;
    }
  }
  // The camera's own motion, seen in the rest of the picture, is needed only
  // when the marker's points do not place it; while they do, the marker's
  // motion is the camera's (the gem lies on the table) and nothing is followed.
  cv::Matx33d motion = cv::Matx33d::eye();
  bool motionTried = false, cameraMoved = false;
  auto cameraMotion = [&] {
    if (!motionTried) {
      motionTried = true;
      cameraMoved = settings_.extendedTracking && shown && FollowBackground(pyramid, grey.size(), motion);
    }
    return cameraMoved;
  };

  MarkerPose raw;
  bool havePose = false;
  TrackingStatus status = TrackingStatus::NoPose;
  // Points bunched in one corner of the picture (the marker half out of view)
  // pin its position but not its slant: they count as too few.
  const bool spread = Spread(fit.ref) >= settings_.minInlierSpread;
  const bool enough = spread && (fit.inliers >= settings_.minTrackedInliers || (detected && !measuredLast));
  if (enough && poorView && measuredLast && seconds - lastGood_ <= settings_.limitedHoldSeconds) {
    // Still followed, but a dark or blurred frame's pose is not trusted: the last good one is held.
    havePose = true;
    raw = held_;
    h_ = fit.h;
    refPts_ = std::move(fit.ref);
    curPts_ = std::move(fit.cur);
    status = TrackingStatus::Limited;
    out.why = dark ? "too dark" : "too blurred";
  } else if (enough && PoseOfHomography(fit.h, marker_, camera_, raw)) {
    // Then the pose that puts the agreeing points best, six degrees of freedom
    // against the homography's eight: steadier from part of the picture.
    RefinePoseOnPoints(fit.ref, Undistort(fit.cur), marker_, camera_, raw);
    havePose = true;
    h_ = fit.h;
    refPts_ = std::move(fit.ref);
    curPts_ = std::move(fit.cur);
    status = detected && !measuredLast ? TrackingStatus::Detected : TrackingStatus::Tracked;
    if (poorView) {
      status = TrackingStatus::Limited;
      out.why = dark ? "too dark" : "too blurred";
    } else {
      lastGood_ = seconds;
    }
  } else if (measuredLast && seconds - lastGood_ <= settings_.limitedHoldSeconds &&
             (fit.inliers >= settings_.minLimitedInliers || poorView)) {
    havePose = true;
    raw = held_;
    status = TrackingStatus::Limited;
    // In a dark or blurred frame few points agree because of the picture: that is the reason to give.
    out.why = poorView ? (dark ? "too dark" : "too blurred") : "too few points agree";
    // The marker's place follows the camera's motion where that is known (a
    // few bunched points place it worse), else the few points.
    if (cameraMotion()) h_ = motion * h_;
    else if (fit.inliers >= settings_.minLimitedInliers) h_ = fit.h;
    if (fit.inliers >= settings_.minLimitedInliers) {
      refPts_ = std::move(fit.ref);
      curPts_ = std::move(fit.cur);
    } else {
      refPts_.clear();
      curPts_.clear();
    }
  } else if (settings_.extendedTracking && shown && seconds - lastGood_ <= settings_.extendedSeconds && cameraMotion()) {
    cv::Matx33d carried = motion * h_;
    // Where the camera's motion says the marker is, it may be in view again:
    // the picture laid there finds it sooner than a detection in a blurred frame.
    Fit back = Refine(grey, carried);
    if (back.inliers >= settings_.minTrackedInliers && Spread(back.ref) >= settings_.minInlierSpread &&
        PoseOfHomography(back.h, marker_, camera_, raw)) {
      havePose = true;
      h_ = back.h;
      refPts_ = std::move(back.ref);
      curPts_ = std::move(back.cur);
      lastGood_ = seconds;
      out.inliers = back.inliers;
      status = TrackingStatus::Detected;
    } else if (PoseOfHomography(carried, marker_, camera_, raw)) {
      havePose = true;
      h_ = carried;
      status = TrackingStatus::ExtendedTracked;
      refPts_.clear();
      curPts_.clear();
    }
  }
  if (!havePose) {
    out.why = fit.inliers > 0 ? "too few points agree" : "marker not in view";
    Lose();
  }

  // Points of the rest of the picture are kept only while they carry the
  // marker; the next frame that needs them finds them in this one.
  if (!motionTried || !havePose) bgPts_.clear();
  else if (bgPts_.size() < static_cast<size_t>(settings_.backgroundPoints / 2) || ++bgAge_ >= kBackgroundRefresh)
    SeedBackground(pyramid[0], &h_);

  out.status = status;
  out.inliers = std::max(out.inliers, fit.inliers);
  out.hasPose = havePose;
  if (havePose) {
    held_ = raw;
    out.rawPose = raw;
    out.pose = raw;
    if (!shown) filter_.Reset();
    if (settings_.smoothing) filter_.Filter(out.pose.position, out.pose.rotation, static_cast<float>(dt));
  }
  if (status == TrackingStatus::Tracked || status == TrackingStatus::Detected) out.buttonChanges = buttons_.Watch(bgr, h_);
  else if (status != TrackingStatus::Limited) out.buttonChanges = buttons_.ReleaseAll();

  last_ = status;
  prevPyr_ = std::move(pyramid);
  return out;
}

}  // namespace gemar
