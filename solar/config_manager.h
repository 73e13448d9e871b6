// The explorer's settings, one per scene (ConfigManager::instance()): the
// global speed factor every motion is scaled by (days per second, set by the
// speed slider), and the close-up camera's distances and speeds.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"
#include "platform/scene/singleton.h"

namespace gemar {

class ConfigManager : public Behaviour, public SceneSingleton<ConfigManager> {
 public:
  float distance = 5;
  float maxDistanceForPlanets = 45;
  float minDistanceForPlanets = 2;
  float zoomSpeed = 0.1f;
  float rotationSpeed = 0.8f;
  float minDistanceForSelectedPlanet = 3;
  float minFov = 40;
  float maxFov = 80;
  float mobileMouseZoomSpeed = 1;
  bool defaultPlanetEarthRatios = false;
  float orbitSpeedInDaysPerSecond = 0;

  // Gives the "SunLight" object's light the overview rotation.
  void SetDefaultLightPositionForOrbitCamera();

  void Awake() override;
  static void Bind(TypeBuilder<ConfigManager>& t);
};

// The global speed factor for a moving behaviour: the instance's
// orbitSpeedInDaysPerSecond, or 0 (nothing moves) with one log line on `asker`
// when the scene has no ConfigManager.
// Inline: every moving body asks each frame.
float NoOrbitSpeedFactor(const Component& asker, MissingRefs& missing);
inline float OrbitSpeedFactor(const Component& asker, MissingRefs& missing) {
  if (ConfigManager* config = ConfigManager::instance()) return config->orbitSpeedInDaysPerSecond;
  return NoOrbitSpeedFactor(asker, missing);
}

}  // namespace gemar
