/*
 * Applies the scene-wide settings when the scene starts and gives the rest of the program a motion
 * factor to multiply by. Awake registers the instance that OrbitSpeedFactor and both cameras look
 * up, then may write Mercury's default ratio into its planet data. The light rotation is applied
 * only on request, through the operation registered in Bind.
 */
#include "solar/config_manager.h"

#include "platform/reflect/bind.h"
#include "platform/render/camera.h"
#include "platform/run/world.h"
#include "solar/constant_values.h"
#include "solar/planet_manager.h"
#include "solar/solar_checks.h"

namespace gemar {

// Quat takes w first, so w is 0 and the other three numbers are x, y and z. Their length is about
// 90.25, so normalising gives roughly (0.062, -0.997, 0.049); SetRotation thus receives a unit
// quaternion.
Quat DefaultValues::OrbitCameraLightPosition() { return glm::normalize(Quat(0, 5.61f, -89.97f, 4.43f)); }

void DefaultValues::SetDefaultValues(World& world) {
  GameObject* mercury = world.FindByName("Mercury");
  if (auto* data = mercury ? mercury->GetComponent<IndividualPlanetData>() : nullptr)
    data->earthRadiusRatio = mercuryEarthRadius;
}

// Callers multiply their step by this result, so 0 holds a body where it is without a special case
// in its loop.
float NoOrbitSpeedFactor(const Component& asker, MissingRefs& missing) {
  missing.Report(asker, "ConfigManager", "has no instance in the scene; nothing moves");
  return 0;
}

void ConfigManager::Awake() {
  RegisterInstance(*this);
  // Even a duplicate applies the default ratios, as the settings start-up does.
  if (defaultPlanetEarthRatios) DefaultValues::SetDefaultValues(world());
}

void ConfigManager::SetDefaultLightPositionForOrbitCamera() {
  GameObject* sun = world().FindByName(ConstantValues::SunLight);
  if (sun && sun->GetComponent<Light>()) sun->transform().SetRotation(DefaultValues::OrbitCameraLightPosition());
}

void ConfigManager::Bind(TypeBuilder<ConfigManager>& t) {
  t.Base<Behaviour>()
      .Field("distance", &ConfigManager::distance)
      .Field("maxDistanceForPlanets", &ConfigManager::maxDistanceForPlanets)
      .Field("minDistanceForPlanets", &ConfigManager::minDistanceForPlanets)
      .Field("zoomSpeed", &ConfigManager::zoomSpeed)
      .Field("rotationSpeed", &ConfigManager::rotationSpeed)
      .Field("minDistanceForSelectedPlanet", &ConfigManager::minDistanceForSelectedPlanet)
      .Field("minFov", &ConfigManager::minFov)
      .Field("maxFov", &ConfigManager::maxFov)
      .Field("mobileMouseZoomSpeed", &ConfigManager::mobileMouseZoomSpeed)
      .Field("defaultPlanetEarthRatios", &ConfigManager::defaultPlanetEarthRatios)
      .Field("orbitSpeedInDaysPerSecond", &ConfigManager::orbitSpeedInDaysPerSecond)
      .Op("SetDefaultLightPositionForOrbitCamera", &ConfigManager::SetDefaultLightPositionForOrbitCamera)
      .Check(CheckSingleInScene<ConfigManager>);
}

}  // namespace gemar
