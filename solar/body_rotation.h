// A body's spin about its own up axis (ObjectRotation, always) and its
// revolution about the world up axis through a centre (RotateAround, in the
// close-up), both scaled by the global speed factor. Each keeps its angle as a
// running sum of Δt × rate × factor in double and places the body from it (a
// closed form, not a turn per frame), so the body never creeps off its circle
// and every frame rate gives the same angles at the same time. The body's
// orientation is its start orientation turned by the revolution and then by
// the spin; RotateAround runs first in the late phase so the spin sees this
// frame's revolution.
#pragma once

#include <cmath>

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

// A turn about the up axis kept as the cosine and sine of its half angle: the
// quaternion (c, 0, s, 0) that AngleAxis(degrees, Up()) gives, multiplied out
// without its two zero components, for the turns made every frame.
struct UpTurn {
  float c = 1, s = 0;
  UpTurn() = default;
  explicit UpTurn(float degrees) {
    float half = glm::radians(degrees) * 0.5f;
    c = std::cos(half);
    s = std::sin(half);
  }
  explicit operator Quat() const { return Quat(c, 0, s, 0); }
  UpTurn Inverse() const {
    UpTurn back;
    back.c = c;
    back.s = -s;
    return back;
  }
  // Turned about the up axis of `q`'s own frame (q * turn).
  friend Quat operator*(Quat q, UpTurn t) {
    return Quat(q.w * t.c - q.y * t.s, q.x * t.c - q.z * t.s, q.w * t.s + q.y * t.c, q.z * t.c + q.x * t.s);
  }
  // Turned about the world up axis (turn * q).
  friend Quat operator*(UpTurn t, Quat q) {
    return Quat(t.c * q.w - t.s * q.y, t.c * q.x + t.s * q.z, t.c * q.y + t.s * q.w, t.c * q.z - t.s * q.x);
  }
  // A point turned about the up axis through the origin.
  friend Vec3 operator*(UpTurn t, Vec3 v) {
    float cos = t.c * t.c - t.s * t.s, sin = 2 * t.c * t.s;
    return {v.x * cos + v.z * sin, v.y, v.z * cos - v.x * sin};
  }
};

class RotateAround : public Behaviour {
 public:
  Handle<GameObject> centerMass;
  Handle<GameObject> revealingLight;
  float rotationAroundPlanetSpeed = 1;
  float rotationAroundSunDays = 1;
  float defaultEarthYear = 365.25f;
  float satelliteOrbitDistance = 1.8f;
  float planetSunDistance = 100;
  float planetSpeedRotation = 1;

  // Degrees turned about the centre in all, since the scene started.
  double revolution() const { return revolution_; }
  // The revolution when the body's circle last began (each time this is
  // enabled), and the turn about the centre made since then.
  double revolutionAtCapture() const { return revolutionAtCapture_; }
  UpTurn turn() const { return turn_; }
  // Degrees per second at a global factor of 1: year / period (0 for a period ≤ 0).
  double rate() const;

  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;
  static void Bind(TypeBuilder<RotateAround>& t);

 private:
  void Capture();
  double revolution_ = 0;
  double revolutionAtCapture_ = 0;  // where the circle below starts
  double sinceCapture_ = 0;         // the revolution since then, within ±360
  UpTurn turn_;
  Vec3 offset_{0, 0, 0};            // from the centre, when captured
  Quat baseRotation_{1, 0, 0, 0};
  MissingRefs missing_;
};

class ObjectRotation : public Behaviour {
 public:
  float planetSpeedRotation = 1;

  // Degrees spun in all (the body turns by minus this about its up axis).
  double spin() const { return spin_; }

  void Start() override;
  void LateUpdate() override;
  static void Bind(TypeBuilder<ObjectRotation>& t);

 private:
  double spin_ = 0;
  double spinTurn_ = 0;  // the spin within ±360
  Quat baseRotation_{1, 0, 0, 0};
  double revolutionAtBase_ = 0;  // the revolution's capture the base was taken at
  Handle<RotateAround> around_;  // the body's revolution, found when it starts
  MissingRefs missing_;
};

}  // namespace gemar
