// The body registry of the explorer (PlanetManager::instance()): every body
// tagged "AstronomicalBody" with its mesh drawers, the moons tagged
// "Satellite", and the operations the views call to show one body alone at
// its real size, to show them all again at their overview sizes, and to stop
// and restart their travel and revolution.
#pragma once

#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"
#include "platform/scene/singleton.h"

namespace gemar {

// One body's sizes: its radius relative to the Earth's (the close-up scale)
// and its overview scale.
class IndividualPlanetData : public Behaviour {
 public:
  float earthRadiusRatio = 1;
  float overwievCameraRatioSize = 1;
  static void Bind(TypeBuilder<IndividualPlanetData>& t);
};

// A body of the registry: its object and the mesh drawers that show it (its
// own and those below it, its moons' left out: they are shown on their own).
struct AstronomicalBody {
  std::vector<Handle<MeshRenderer>> meshRenderers;
  Handle<GameObject> bodyObject;
};

// The object of that name in the scene, inactive ones too (a hidden Sun is
// inactive), or nullptr.
GameObject* FindBodyObject(World& world, std::string_view name);

class PlanetManager : public Behaviour, public SceneSingleton<PlanetManager> {
 public:
  Handle<GameObject> MainCamera;
  std::string planetName;
  Handle<Light> SunLight;
  Handle<GameObject> selectedPlanet;
  std::vector<AstronomicalBody> astronomicalBodies;
  std::vector<Handle<GameObject>> satellites;

  void FindAllPlanets();
  void FindAllSatellites();
  void ToggleSatellites(bool enabled, const std::string& planetName);
  void AssignPlanetCameraCoordinates(const std::string& selectedPlanetName);
  GameObject* GetPlanet(const std::string& planetName) const;
  void DisableSunFlare(const std::string& selectedPlanetName);
  void ToggleFollowOrbitForEachPlanet(bool enabled);
  void SetRealPlanetRadius(const std::string& planetName);
  void SetOverwiewPlanetsRadius();
  void ToggleRotateAround(bool enabled);
  void DisableAllPlanetsExceptSelected(const std::string& planetName);
  static void ToggleMovementOnOrbit(GameObject* astronomicalBody, bool enabled);
  static void ToggleSun(GameObject* astronomicalBody, bool enabled);
  void EnableAllPlanets();
  void EnablePlanet(const std::string& planetName);

  // The registry's bodies' names, in list order (for dumps and tests).
  std::vector<std::string> bodyNames() const;

  void Awake() override;
  static void Bind(TypeBuilder<PlanetManager>& t);

 private:
  // Bound forms: the engine's operations take at most one argument.
  void HideSatellites() { ToggleSatellites(false, ""); }
  void ShowSatellite(const std::string& name) { ToggleSatellites(true, name); }
  void StartRotateAround() { ToggleRotateAround(true); }
  void StopRotateAround() { ToggleRotateAround(false); }
  MissingRefs missing_;
};

}  // namespace gemar
