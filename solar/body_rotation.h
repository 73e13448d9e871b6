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

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class ObjectRotation;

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
  // Degrees per second at a global factor of 1: year / period (0 for a period ≤ 0).
  double rate() const;

  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;
  static void Bind(TypeBuilder<RotateAround>& t);

 private:
  void Capture();
  ObjectRotation* Spin();
  double revolution_ = 0;
  double revolutionAtCapture_ = 0;  // where the circle below starts
  Handle<ObjectRotation> spin_;     // the body's own spin, found when it starts
  bool spinLooked_ = false;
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
  Quat baseRotation_{1, 0, 0, 0};
  double revolutionAtBase_ = 0;
  Handle<RotateAround> around_;  // the body's revolution, found when it starts
  MissingRefs missing_;
};

}  // namespace gemar
