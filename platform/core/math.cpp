/*
 * Builds rotations, Euler angles, blends, comparisons and colours on glm, without any state of its
 * own. Euler and ToEuler share one axis order, so a change to one must be matched in the other.
 * Several helpers test for degenerate input first, because normalising a zero vector would spread
 * NaNs into transforms.
 */
#include "platform/core/math.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/color_space.hpp>

namespace gemar::math {

Quat AngleAxis(float degrees, Vec3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

Quat FromToRotation(Vec3 from, Vec3 to) {
  float lf = glm::length(from), lt = glm::length(to);
  if (lf < kEpsilon || lt < kEpsilon) return Identity();
  Vec3 f = from / lf, t = to / lt;
  float d = glm::dot(f, t);
  if (d >= 1 - 1e-6f) return Identity();
  // For opposite directions the cross product vanishes and gives no axis, so one is made from the
  // x axis, or from y when f itself lies along x.
  if (d <= -1 + 1e-6f) {
    Vec3 across = glm::cross(Vec3(1, 0, 0), f);
    if (glm::length(across) < 1e-3f) across = glm::cross(Vec3(0, 1, 0), f);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(across));
  }
  Vec3 axis = glm::cross(f, t);
  // Normalising (1 + cos, sin · axis) yields the half-angle quaternion without trigonometry: at 90
  // degrees d is 0, and w becomes 1/√2, the cosine of 45.
  return glm::normalize(Quat(1 + d, axis.x, axis.y, axis.z));
}

Quat Euler(Vec3 d) {
  return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

float WrapDegrees(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative such as -1e-6 rounds to exactly 360 in the addition above, so it is folded
  // back to 0.
  if (a >= 360.0f - 1e-4f) a = 0;
  return a;
}

Vec3 ToEuler(Quat q) {
  // R = Ry · Rx · Rz, so R[1][2] = -sin x, R[0][2] / R[2][2] give y and
  // R[1][0] / R[1][1] give z. glm matrices are indexed [column][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto r = [&](int row, int col) { return m[col][row]; };
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  float sx = glm::clamp(-r(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.9999999f) {
    y = std::atan2(r(0, 2), r(2, 2));
    z = std::atan2(r(1, 0), r(1, 1));
  } else {  // looking straight up or down: put the whole turn into y
    // Here y and z turn about the same line and the usual atan2 arguments vanish; with z taken as
    // 0, the first column is (cos y, 0, -sin y).
    y = std::atan2(-r(2, 0), r(0, 0));
    z = 0;
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  float len = glm::length(forward);
  if (len < kEpsilon) return Identity();
  Vec3 f = forward / len;
  // The operand order matters: up × forward gives +x in this convention.
  Vec3 right = glm::cross(up, f);
  if (glm::length(right) < kEpsilon) right = glm::cross(Vec3(0, 0, 1), f);
  if (glm::length(right) < kEpsilon) right = glm::cross(Vec3(1, 0, 0), f);
  right = glm::normalize(right);
  Vec3 u = glm::cross(f, right);
  glm::mat3 m(right, u, f);  // columns: x, y, z axes
  return glm::normalize(glm::quat_cast(m));
}

double RoundHalfToEven(double x) {
  double lower = std::floor(x);
  double frac = x - lower;
  // The floor keeps negatives right: -1.5 has the even floor -2 and stays there, while -0.5 has
  // floor -1 and goes up to 0.
  if (std::abs(frac - 0.5) < 1e-5) return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
  return std::round(x);
}

Quat Slerp(Quat a, Quat b, float t) { return glm::slerp(a, b, Clamp01(t)); }

Quat Lerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  // q and -q are the same rotation, so negating b changes only the path.
  if (glm::dot(a, b) < 0) b = -b;
  Quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
  float len = glm::length(q);
  return len > 1e-12f ? q / len : Identity();
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
  Vec3 to = target - current;
  float distance = glm::length(to);
  if (distance <= maxDistanceDelta || distance == 0) return target;
  return current + to / distance * maxDistanceDelta;
}

bool Approximately(Vec3 a, Vec3 b) {
  Vec3 d = a - b;
  return glm::dot(d, d) < kEpsilon * kEpsilon;
}

bool Approximately(float a, float b) { return std::abs(a - b) < kEpsilon; }

Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale) {
  return glm::translate(Mat4(1), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1), scale);
}

Color HSVToRGB(float h, float s, float v) {
  float hue = h - std::floor(h);  // 1 wraps to 0: red at both ends
  return Color(glm::rgbColor(Vec3(hue * 360.0f, Clamp01(s), Clamp01(v))), 1.0f);
}

}  // namespace gemar::math
