// The engine's math conventions in one place: left-handed, y up, z forward,
// x right; Euler angles in degrees applied z, then x, then y, read back in
// 0…360; blends clamp their factor; vectors compare equal within 1e-5.
// glm does the arithmetic; these helpers fix the conventions on top of it.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <numbers>

namespace gemar {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;

namespace math {

inline constexpr float kEpsilon = 1e-5f;
inline constexpr float kPi = std::numbers::pi_v<float>;

inline Vec3 Up() { return {0, 1, 0}; }
inline Vec3 Forward() { return {0, 0, 1}; }
inline Vec3 Right() { return {1, 0, 0}; }
inline Quat Identity() { return Quat(1, 0, 0, 0); }

// The rotation that turns by z, then x, then y degrees.
Quat Euler(Vec3 degrees);
// The Euler angles of a rotation, each in 0…360.
Vec3 ToEuler(Quat q);
// An angle wrapped into 0…360 (a value within rounding of 360 reads as 0).
float WrapDegrees(float degrees);

inline Vec3 ForwardOf(Quat q) { return q * Forward(); }
inline Vec3 UpOf(Quat q) { return q * Up(); }
inline Vec3 RightOf(Quat q) { return q * Right(); }

// The rotation whose forward axis is `forward` and whose up axis is as close to
// `up` as possible. A zero forward gives the identity; a forward parallel to
// `up` keeps the turn about a fallback axis instead of producing NaNs.
Quat LookRotation(Vec3 forward, Vec3 up = Up());
Quat AngleAxis(float degrees, Vec3 axis);
// The shortest turn taking direction `from` onto `to` (zero directions give the
// identity; opposite ones a half turn about an axis across `from`).
Quat FromToRotation(Vec3 from, Vec3 to);

// Rounds to the nearest whole number; a value within 1e-5 of a half goes to
// the even neighbour (0.5 → 0, 1.5 → 2, 2.5 → 2, 3.5 → 4).
double RoundHalfToEven(double x);

inline float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
inline Color Lerp(Color a, Color b, float t) { return a + (b - a) * Clamp01(t); }
Quat Slerp(Quat a, Quat b, float t);
// The normalised linear blend of two rotations along the shorter way round
// (b is flipped when it lies on the far side of a), factor clamped to 0…1.
Quat Lerp(Quat a, Quat b, float t);
// Moves `current` toward `target` by at most `maxDistanceDelta`, landing exactly
// on the target when it is that close (so a mover never overshoots or hovers).
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);

// The colour of a hue, saturation and value, each 0…1 (the standard HSV model:
// hue 0 and 1 are red, 1/3 green, 2/3 blue); alpha 1. Values outside 0…1 are
// clamped, except the hue, which wraps.
Color HSVToRGB(float h, float s, float v);

// Equality as the engine defines it: the difference is shorter than 1e-5.
bool Approximately(Vec3 a, Vec3 b);
bool Approximately(float a, float b);

Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);

// Whether a point lies in a rectangle given as (x, y, width, height), edges included.
inline bool RectContains(Vec4 r, Vec2 p) { return p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w; }

}  // namespace math
}  // namespace gemar
