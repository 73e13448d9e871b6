// The gem as the player simulates it: the phone orbits the gem (turn angles and
// distance, moved with the mouse) and the tracker's status is chosen by hand
// (tracked or lost, or any of the five statuses). Each change becomes one
// MarkerReport with the marker's pose relative to the camera, queued to the
// tracker as the headless runner's `marker` step does.
#pragma once

#include <optional>
#include <string>

#include "platform/ar/image_target.h"
#include "platform/ar/tracker.h"
#include "platform/core/math.h"

namespace gemar {

// Where the phone is around the gem: turned `yaw` degrees about the gem's
// vertical axis, raised `pitch` degrees above its horizontal plane (looking
// down at it), `distance` metres away.
struct GemOrbit {
  float yaw = 0;
  float pitch = 60;
  float distance = 0.35f;
};

inline constexpr float kMinPitch = -85, kMaxPitch = 85;
inline constexpr float kMinDistance = 0.1f, kMaxDistance = 3.0f;

// The marker's pose relative to the camera that looks at the gem from `orbit`:
// straight ahead at the orbit's distance, turned by the inverse of the camera's turn.
struct RelativePose {
  Vec3 position{0, 0, 0};
  Vec3 rotation{0, 0, 0};  // Euler degrees, each in 0…360
};
RelativePose MarkerPoseFromOrbit(const GemOrbit& orbit);

class SimulatedGem {
 public:
  // Turns the phone about the gem; pitch stays within kMinPitch…kMaxPitch, yaw in 0…360.
  void Turn(float yawDegrees, float pitchDegrees);
  // Wheel steps: positive comes closer (10 % per step), within kMinDistance…kMaxDistance.
  void Zoom(float steps);
  // Puts the phone at `orbit`, clamped as Turn and Zoom clamp.
  void SetOrbit(GemOrbit orbit);
  // Between lost (no pose) and the last status that was not lost (tracked at first).
  void ToggleTracked();
  void SetStatus(TrackingStatus status);
  // The marker the gem drives: "" for every marker of the scene.
  void SetTarget(std::string target);
  // A report is due again (a new scene has markers that have heard nothing yet).
  void MarkChanged() { changed_ = true; }

  TrackingStatus status() const { return status_; }
  const GemOrbit& orbit() const { return orbit_; }
  const std::string& target() const { return target_; }

  // The report for the current state: a pose unless the status is no pose.
  MarkerReport Report() const;
  // Queues the report when something changed since the last one; true when queued.
  bool QueueIfChanged(Tracker& tracker);
  // The report when something changed since the last one (which is then taken).
  std::optional<MarkerReport> TakeReport();

 private:
  GemOrbit orbit_;
  TrackingStatus status_ = TrackingStatus::NoPose;
  TrackingStatus lastSeen_ = TrackingStatus::Tracked;
  std::string target_;
  bool changed_ = true;
};

}  // namespace gemar
