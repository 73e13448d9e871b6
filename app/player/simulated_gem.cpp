#include "app/player/simulated_gem.h"

#include <algorithm>
#include <cmath>

namespace gemar {

RelativePose MarkerPoseFromOrbit(const GemOrbit& orbit) {
  // The camera sits at gem - forward * distance with the gem straight ahead, so
  // in the camera's frame the gem is at (0, 0, distance); the gem stands
  // unturned in the world, so its turn seen from the camera is the camera's
  // own turn undone.
  Quat camera = math::Euler({orbit.pitch, orbit.yaw, 0});
  RelativePose pose;
  pose.position = {0, 0, orbit.distance};
  pose.rotation = math::ToEuler(glm::inverse(camera));
  return pose;
}

void SimulatedGem::Turn(float yawDegrees, float pitchDegrees) {
  if (yawDegrees == 0 && pitchDegrees == 0) return;
  orbit_.yaw = math::WrapDegrees(orbit_.yaw + yawDegrees);
  orbit_.pitch = std::clamp(orbit_.pitch + pitchDegrees, kMinPitch, kMaxPitch);
  // A lost gem has no pose to tell: moving the phone changes nothing the app sees.
  if (status_ != TrackingStatus::NoPose) changed_ = true;
}

void SimulatedGem::Zoom(float steps) {
  if (steps == 0) return;
  orbit_.distance = std::clamp(orbit_.distance * std::pow(0.9f, steps), kMinDistance, kMaxDistance);
  if (status_ != TrackingStatus::NoPose) changed_ = true;
}

void SimulatedGem::SetOrbit(GemOrbit orbit) {
  orbit.yaw = math::WrapDegrees(orbit.yaw);
  orbit.pitch = std::clamp(orbit.pitch, kMinPitch, kMaxPitch);
  orbit.distance = std::clamp(orbit.distance, kMinDistance, kMaxDistance);
  if (orbit.yaw == orbit_.yaw && orbit.pitch == orbit_.pitch && orbit.distance == orbit_.distance) return;
  orbit_ = orbit;
  if (status_ != TrackingStatus::NoPose) changed_ = true;
}

void SimulatedGem::ToggleTracked() {
  SetStatus(status_ == TrackingStatus::NoPose ? lastSeen_ : TrackingStatus::NoPose);
}

void SimulatedGem::SetStatus(TrackingStatus status) {
  if (status != TrackingStatus::NoPose) lastSeen_ = status;
  status_ = status;
  changed_ = true;
}

void SimulatedGem::SetTarget(std::string target) {
  target_ = std::move(target);
  changed_ = true;
}

MarkerReport SimulatedGem::Report() const {
  MarkerReport r;
  r.target = target_;
  r.status = status_;
  r.hasPose = status_ != TrackingStatus::NoPose;
  if (r.hasPose) {
    RelativePose pose = MarkerPoseFromOrbit(orbit_);
    r.position = pose.position;
    r.rotation = pose.rotation;
  }
  return r;
}

std::optional<MarkerReport> SimulatedGem::TakeReport() {
  if (!changed_) return std::nullopt;
  changed_ = false;
  return Report();
}

bool SimulatedGem::QueueIfChanged(Tracker& tracker) {
  auto report = TakeReport();
  if (report) tracker.Queue(*report);
  return report.has_value();
}

}  // namespace gemar
