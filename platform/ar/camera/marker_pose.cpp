#include "platform/ar/camera/marker_pose.h"

#include <opencv2/calib3d.hpp>

#include <cmath>
#include <limits>
#include <numbers>

namespace gemar {

namespace {

// Engine camera from OpenCV camera: y flips.
const cv::Matx33d kS(1, 0, 0, 0, -1, 0, 0, 0, 1);
// Marker object (engine) from the working frame (x right, y down the picture,
// z into it): x stays, y = -z, z = -y.
const cv::Matx33d kA(1, 0, 0, 0, 0, -1, 0, -1, 0);

glm::mat3 ToGlm(const cv::Matx33d& m) {
  glm::mat3 g;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) g[c][r] = static_cast<float>(m(r, c));
  return g;
}

cv::Matx33d FromGlm(const glm::mat3& g) {
  cv::Matx33d m;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m(r, c) = g[c][r];
  return m;
}

}  // namespace

MarkerPose PoseToEngine(const cv::Vec3d& rvec, const cv::Vec3d& tvec) {
  cv::Matx33d r;
  cv::Rodrigues(rvec, r);
  cv::Matx33d e = kS * r * kA.t();
  cv::Vec3d t = kS * tvec;
  MarkerPose p;
  p.position = Vec3(static_cast<float>(t[0]), static_cast<float>(t[1]), static_cast<float>(t[2]));
  p.rotation = glm::normalize(glm::quat_cast(ToGlm(e)));
  return p;
}

void PoseFromEngine(const MarkerPose& pose, cv::Vec3d& rvec, cv::Vec3d& tvec) {
  cv::Matx33d e = FromGlm(glm::mat3_cast(glm::normalize(pose.rotation)));
  cv::Matx33d r = kS * e * kA;
  cv::Rodrigues(r, rvec);
  tvec = kS * cv::Vec3d(pose.position.x, pose.position.y, pose.position.z);
}

cv::Matx33d HomographyOfPose(const MarkerPose& pose, const MarkerModel& marker, const CameraIntrinsics& camera) {
  cv::Vec3d rvec, tvec;
  PoseFromEngine(pose, rvec, tvec);
  cv::Matx33d r;
  cv::Rodrigues(rvec, r);
  double m = marker.metresPerPixel();
  // Picture pixels to plane metres, then [r1 r2 t], then the camera matrix.
  cv::Matx33d toPlane(m, 0, -marker.image.cols / 2.0 * m, 0, m, -marker.image.rows / 2.0 * m, 0, 0, 1);
  cv::Matx33d rt(r(0, 0), r(0, 1), tvec[0], r(1, 0), r(1, 1), tvec[1], r(2, 0), r(2, 1), tvec[2]);
  cv::Matx33d h = camera.matrix * rt * toPlane;
  return h * (1.0 / h(2, 2));
}

bool PoseOfHomography(const cv::Matx33d& h, const MarkerModel& marker, const CameraIntrinsics& camera, MarkerPose& out) {
  std::vector<cv::Point2f> grid, image;
  std::vector<cv::Point3f> plane;
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 2; ++i) {
      cv::Point2f p(marker.image.cols * i / 2.0f, marker.image.rows * j / 2.0f);
      grid.push_back(p);
      plane.push_back(marker.ToPlane(p));
    }
  cv::perspectiveTransform(grid, image, cv::Mat(h));
  for (auto& p : image)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  cv::Vec3d rvec, tvec;
  auto finite = [&] {
    for (int i = 0; i < 3; ++i)
      if (!std::isfinite(rvec[i]) || !std::isfinite(tvec[i])) return false;
    return true;
  };
  try {
    // The planar solution; exactly face-on it can come out undefined, and then
    // the general iterative one answers.
    bool ok = cv::solvePnP(plane, image, cv::Mat(camera.matrix), cv::noArray(), rvec, tvec, false, cv::SOLVEPNP_IPPE);
    if (!ok || !finite())
      ok = cv::solvePnP(plane, image, cv::Mat(camera.matrix), cv::noArray(), rvec, tvec, false, cv::SOLVEPNP_ITERATIVE);
    if (!ok || !finite()) return false;
  } catch (const cv::Exception&) {
    return false;
  }
  if (!(tvec[2] > 0)) return false;  // a marker behind the camera is no pose
  out = PoseToEngine(rvec, tvec);
  return true;
}

bool RefinePoseOnPoints(const std::vector<cv::Point2f>& ref, const std::vector<cv::Point2f>& seen,
                        const MarkerModel& marker, const CameraIntrinsics& camera, MarkerPose& pose) {
  if (ref.size() < 4 || ref.size() != seen.size()) return false;
  std::vector<cv::Vec3d> plane;
  plane.reserve(ref.size());
  for (const cv::Point2f& p : ref) {
    cv::Point3f q = marker.ToPlane(p);
    plane.emplace_back(q.x, q.y, q.z);
  }
  cv::Vec3d rvec, tvec;
  PoseFromEngine(pose, rvec, tvec);
  cv::Matx33d r;
  cv::Rodrigues(rvec, r);
  const cv::Matx33d& k = camera.matrix;
  // Levenberg-Marquardt over a small turn w (R <- exp(w) R) and the shift,
  // with the projection's derivatives written out: a few dozen points, where
  // a general solver's set-up would cost more than the steps themselves.
  auto cost = [&](const cv::Matx33d& rot, const cv::Vec3d& t) {
    double sum = 0;
    for (size_t i = 0; i < plane.size(); ++i) {
      cv::Vec3d c = rot * plane[i] + t;
      if (!(c[2] > 0)) return std::numeric_limits<double>::infinity();
      double u = k(0, 0) * c[0] / c[2] + k(0, 1) * c[1] / c[2] + k(0, 2) - seen[i].x;
      double v = k(1, 1) * c[1] / c[2] + k(1, 2) - seen[i].y;
      sum += u * u + v * v;
    }
    return sum;
  };
  double now = cost(r, tvec), lambda = 1e-3;
  if (!std::isfinite(now)) return false;
  // It starts from the homography's pose, a few steps away: a handful of iterations settle it.
  for (int step = 0; step < 5; ++step) {
    cv::Matx66d a = cv::Matx66d::zeros();
    cv::Vec6d g = cv::Vec6d::all(0);
    for (size_t i = 0; i < plane.size(); ++i) {
      cv::Vec3d turned = r * plane[i], c = turned + tvec;
      const double iz = 1 / c[2], x = c[0] * iz, y = c[1] * iz;
      const double res[2] = {k(0, 0) * x + k(0, 1) * y + k(0, 2) - seen[i].x, k(1, 1) * y + k(1, 2) - seen[i].y};
      // d(u, v)/dc, then dc/dw = -[turned]x and dc/dt = I.
      const double du[3] = {k(0, 0) * iz, k(0, 1) * iz, -(k(0, 0) * x + k(0, 1) * y) * iz};
      const double dv[3] = {0, k(1, 1) * iz, -k(1, 1) * y * iz};
      const double* rows[2] = {du, dv};
      for (int j = 0; j < 2; ++j) {
        const double* d = rows[j];
        const cv::Vec3d dc(d[0], d[1], d[2]);
        const cv::Vec3d dw = turned.cross(dc);  // d/dw of dc . (w x turned)
        const double jac[6] = {dw[0], dw[1], dw[2], d[0], d[1], d[2]};
        for (int p = 0; p < 6; ++p) {
          g[p] += jac[p] * res[j];
          for (int q = 0; q < 6; ++q) a(p, q) += jac[p] * jac[q];
        }
      }
    }
    // The damped step that lowers the cost (the damping grows until one does).
    bool moved = false, settled = false;
    while (!moved && lambda < 1e6) {
      cv::Matx66d damped = a;
      for (int p = 0; p < 6; ++p) damped(p, p) *= 1 + lambda;
      cv::Vec6d delta;
      if (!cv::solve(damped, -g, delta, cv::DECOMP_CHOLESKY)) return false;
      cv::Matx33d turn;
      cv::Rodrigues(cv::Vec3d(delta[0], delta[1], delta[2]), turn);
      const cv::Matx33d r2 = turn * r;
      const cv::Vec3d t2 = tvec + cv::Vec3d(delta[3], delta[4], delta[5]);
      const double next = cost(r2, t2);
      if (next < now) {
        settled = now - next <= 1e-12 * now;
        r = r2;
        tvec = t2;
        now = next;
        lambda = std::max(1e-7, lambda / 10);
        moved = true;
      } else {
        lambda *= 10;
      }
    }
    if (!moved || settled) break;
  }
  cv::Rodrigues(r, rvec);
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(rvec[i]) || !std::isfinite(tvec[i])) return false;
  if (!(tvec[2] > 0)) return false;
  pose = PoseToEngine(rvec, tvec);
  return true;
}

double PositionError(const MarkerPose& a, const MarkerPose& b) { return glm::length(a.position - b.position); }

double RotationError(const MarkerPose& a, const MarkerPose& b) {
  float d = std::fabs(glm::dot(glm::normalize(a.rotation), glm::normalize(b.rotation)));
  return 2.0 * std::acos(std::min(1.0f, d)) * 180.0 / std::numbers::pi;
}

}  // namespace gemar
