#include "solar/body_rotation.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "solar/config_manager.h"

namespace gemar {

namespace {
// Adds a step to an angle kept within −360 … 360 (as fmod leaves a sum of
// such steps), so that the per-frame turn needs no fmod of the whole sum.
void Advance(double& wrapped, double step) {
  wrapped += step;
  if (wrapped >= 360) wrapped -= 360;
  else if (wrapped <= -360) wrapped += 360;
  if (std::abs(wrapped) >= 360) wrapped = std::fmod(wrapped, 360.0);  // a step of more than a turn
}

UpTurn Yaw(double degrees) { return UpTurn(static_cast<float>(degrees)); }

// A rotation made of unit turns is of unit length already: a root body takes
// it as it is, without the renormalising of Transform::SetRotation.
void SetUnitRotation(Transform& t, Quat rotation) {
  if (t.parent()) t.SetRotation(rotation);
  else t.localRotation = rotation;
}
}  // namespace

double RotateAround::rate() const {
  return rotationAroundSunDays > 0 ? static_cast<double>(defaultEarthYear) / rotationAroundSunDays : 0;
}

void RotateAround::Capture() {
  revolutionAtCapture_ = revolution_;
  sinceCapture_ = 0;
  turn_ = {};
  Transform& body = transform();
  baseRotation_ = body.rotation();
  if (GameObject* centre = centerMass.get()) offset_ = body.position() - centre->transform().position();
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
  double step = static_cast<double>(world().time().deltaTime) * rate() * OrbitSpeedFactor(*this, missing_);
  revolution_ += step;
  Advance(sinceCapture_, step);
  turn_ = Yaw(sinceCapture_);
  Transform& body = transform();
  body.SetPosition(centre->transform().position() + turn_ * offset_);
  // A spinning body's ObjectRotation, later in the phase, writes its
  // orientation again with this turn and its spin.
  SetUnitRotation(body, turn_ * baseRotation_);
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
  around_ = gameObject().GetComponent<RotateAround>();
  RotateAround* around = around_.get();
  // Taken from before the revolution's turn so far, which LateUpdate adds back.
  baseRotation_ = around ? around->turn().Inverse() * transform().rotation() : transform().rotation();
  revolutionAtBase_ = around ? around->revolutionAtCapture() : 0;
}

void ObjectRotation::LateUpdate() {
  double step = static_cast<double>(world().time().deltaTime) * planetSpeedRotation * OrbitSpeedFactor(*this, missing_);
  spin_ += step;
  Advance(spinTurn_, step);
  // The spin is about the body's own up axis: applied on the body's side of its base orientation.
  Quat spun = baseRotation_ * Yaw(-spinTurn_);
  RotateAround* around = around_.get();
  if (!around) return SetUnitRotation(transform(), spun);
  // The revolution's own turn since it last captured the body, which this
  // frame's RotateAround has made already: the base follows each capture, so
  // the spin adds no turn of its own.
  if (around->revolutionAtCapture() != revolutionAtBase_) {
    baseRotation_ = glm::normalize(Yaw(around->revolutionAtCapture() - revolutionAtBase_) * baseRotation_);
    revolutionAtBase_ = around->revolutionAtCapture();
    spun = baseRotation_ * Yaw(-spinTurn_);
  }
  SetUnitRotation(transform(), around->turn() * spun);
}

void ObjectRotation::Bind(TypeBuilder<ObjectRotation>& t) {
  t.Base<Behaviour>()
      .Field("planetSpeedRotation", &ObjectRotation::planetSpeedRotation)
      .State("spin", &ObjectRotation::spin_);
}

}  // namespace gemar
