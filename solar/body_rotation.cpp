#include "solar/body_rotation.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "solar/config_manager.h"

namespace gemar {

namespace {
// A turn about the world up axis by an angle kept in double.
Quat Yaw(double degrees) { return math::AngleAxis(static_cast<float>(std::fmod(degrees, 360.0)), math::Up()); }
}  // namespace

double RotateAround::rate() const {
  return rotationAroundSunDays > 0 ? static_cast<double>(defaultEarthYear) / rotationAroundSunDays : 0;
}

void RotateAround::Capture() {
  revolutionAtCapture_ = revolution_;
  baseRotation_ = transform().rotation();
  if (GameObject* centre = centerMass.get()) offset_ = transform().position() - centre->transform().position();
}

void RotateAround::OnEnable() { Capture(); }

void RotateAround::Start() {
  rotationAroundPlanetSpeed = rotationAroundSunDays / defaultEarthYear;
  if (GameObject* light = revealingLight.get()) light->transform().LookAt(transform().position());
  Capture();
}

void RotateAround::LateUpdate() {
  if (rotationAroundSunDays <= 0) return missing_.Report(*this, "rotationAroundSunDays", "is not above 0; no revolution");
  GameObject* centre = centerMass.get();
  if (!centre) return missing_.Report(*this, "centerMass");
  revolution_ += static_cast<double>(world().time().deltaTime) * rate() * OrbitSpeedFactor(*this, missing_);
  Quat turn = Yaw(revolution_ - revolutionAtCapture_);
  transform().SetPosition(centre->transform().position() + turn * offset_);
  // A spinning body's orientation is written by its ObjectRotation, which adds this turn.
  ObjectRotation* spin = Spin();
  if (!spin || !spin->isActiveAndEnabled()) transform().SetRotation(turn * baseRotation_);
}

// Looked up once: a per-frame search of the object's components would cost
// more than the motion itself.
ObjectRotation* RotateAround::Spin() {
  if (!spinLooked_) {
    spin_ = gameObject().GetComponent<ObjectRotation>();
    spinLooked_ = true;
  }
  return spin_.get();
}

void RotateAround::Bind(TypeBuilder<RotateAround>& t) {
  t.Base<Behaviour>()
      .ExecutionOrder(-10)
      .Required("centerMass", &RotateAround::centerMass)
      .Field("revealingLight", &RotateAround::revealingLight)
      .Field("rotationAroundPlanetSpeed", &RotateAround::rotationAroundPlanetSpeed)
      .Field("rotationAroundSunDays", &RotateAround::rotationAroundSunDays)
      .Field("defaultEarthYear", &RotateAround::defaultEarthYear)
      .Field("satelliteOrbitDistance", &RotateAround::satelliteOrbitDistance)
      .Field("planetSunDistance", &RotateAround::planetSunDistance)
      .Field("planetSpeedRotation", &RotateAround::planetSpeedRotation)
      .State("revolution", &RotateAround::revolution_)
      .Check([](const RotateAround& r, CheckContext& ctx) {
        if (r.rotationAroundSunDays <= 0)
          ctx.Problem(r, fmt::format("rotationAroundSunDays {} is not above 0: the body would never revolve",
                                     r.rotationAroundSunDays));
      });
}

void ObjectRotation::Start() {
  baseRotation_ = transform().rotation();
  around_ = gameObject().GetComponent<RotateAround>();
  revolutionAtBase_ = around_ ? around_->revolution() : 0;
}

void ObjectRotation::LateUpdate() {
  spin_ += static_cast<double>(world().time().deltaTime) * planetSpeedRotation * OrbitSpeedFactor(*this, missing_);
  RotateAround* around = around_.get();
  double revolution = around ? around->revolution() - revolutionAtBase_ : 0;
  // The spin is about the body's own up axis: applied on the body's side of its base orientation.
  Quat spun = baseRotation_ * math::AngleAxis(static_cast<float>(-std::fmod(spin_, 360.0)), math::Up());
  transform().SetRotation(Yaw(revolution) * spun);
}

void ObjectRotation::Bind(TypeBuilder<ObjectRotation>& t) {
  t.Base<Behaviour>()
      .Field("planetSpeedRotation", &ObjectRotation::planetSpeedRotation)
      .State("spin", &ObjectRotation::spin_);
}

}  // namespace gemar
