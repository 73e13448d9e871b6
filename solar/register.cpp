/*
 * Enters the explorer's behaviour types into the type registry, each under a name equal to its
 * class name. The order of the calls matters, because a type that others refer to has to be known
 * before them.
 */
#include "solar/register.h"

#include "platform/reflect/bind.h"
#include "solar/body_rotation.h"
#include "solar/camera_manager.h"
#include "solar/config_manager.h"
#include "solar/detailed_camera_input_controller.h"
#include "solar/ellipse_line_renderer.h"
#include "solar/follow_orbit.h"
#include "solar/health_check.h"
#include "solar/input_controller.h"
#include "solar/night_side.h"
#include "solar/planet_info.h"
#include "solar/planet_manager.h"
#include "solar/solar_sound_manager.h"
#include "solar/solar_ui_manager.h"

namespace gemar {

// A new behaviour needs its own line here, placed after the types its fields refer to.
void RegisterSolar(TypeRegistry& registry) {
  // Referenced types first: the field codecs name them in their messages.
  registry.Add<ConfigManager>("ConfigManager");
  registry.Add<IndividualPlanetData>("IndividualPlanetData");
  registry.Add<PlanetManager>("PlanetManager");
  registry.Add<EllipseLineRenderer>("EllipseLineRenderer");
  registry.Add<FollowOrbit>("FollowOrbit");
  registry.Add<RotateAround>("RotateAround");
  registry.Add<ObjectRotation>("ObjectRotation");
  registry.Add<RevealNightEarthTexture>("RevealNightEarthTexture");
  registry.Add<RevealingLightRotation>("RevealingLightRotation");
  registry.Add<HealthCheck>("HealthCheck");
  registry.Add<GlobalValues>("GlobalValues");
  registry.Add<InputController>("InputController");
  registry.Add<DetailedCameraInputController>("DetailedCameraInputController");
  registry.Add<CameraManager>("CameraManager");
  registry.Add<LightManager>("LightManager");
  // PlanetInfo holds a handle to PlanetManager, so it has to stay below that type's line.
  registry.Add<PlanetInfo>("PlanetInfo");
  registry.Add<SolarSoundManager>("SolarSoundManager");
  registry.Add<SolarUIManager>("SolarUIManager");
}

}  // namespace gemar
