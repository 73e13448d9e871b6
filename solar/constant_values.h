// The solar explorer's fixed names and numbers: the tags and object names its
// behaviours look for, the camera modes, and the default sizes, distances and
// placements (DefaultValues) that the views put back.
#pragma once

#include "platform/core/math.h"
#include "platform/reflect/codec.h"

namespace gemar {

class World;

struct ConstantValues {
  static constexpr const char* OrbitTag = "Orbit";
  static constexpr const char* AstronomicalBodyTag = "AstronomicalBody";
  static constexpr const char* FollowOrbitRoutine = "MoveOnOrbit";
  static constexpr const char* SatelliteTag = "Satellite";
  static constexpr const char* SunLight = "SunLight";
  enum CameraMode { Overview = 0, Detailed = 1 };
};

template <>
struct EnumNames<ConstantValues::CameraMode> {
  static constexpr std::pair<ConstantValues::CameraMode, const char*> names[] = {
      {ConstantValues::Overview, "Overview"}, {ConstantValues::Detailed, "Detailed"}};
};

struct DefaultValues {
  static constexpr float overViewCameraLightIntensity = 1.5f;
  static constexpr float minimumDistanceForOverviewCamera = 52.5f;
  static constexpr float mercuryEarthRadius = 0.3829f;

  // Mercury's radius relative to the Earth's, on the active "Mercury"'s
  // IndividualPlanetData; nothing when either is missing.
  static void SetDefaultValues(World& world);
  // The overview's "SunLight" rotation, as the quaternion (5.61, -89.97, 4.43, 0)
  // normalised: a half-turn about that axis.
  static Quat OrbitCameraLightPosition();
  static Vec3 OverviewCameraPosition() { return {192, 72, 149}; }
};

}  // namespace gemar
