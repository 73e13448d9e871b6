/*
 * Builds a registry of the tagged bodies and moons when the scene wakes, then shows, hides, scales
 * and moves what it holds. Each body is stored with the mesh drawers that make it visible,
 * gathered from its subtree but stopping at moons, so that moons can be switched apart from their
 * planet. A close-up hides the other bodies, and hides the Sun by deactivating its whole subtree;
 * the overview undoes this. Calls that size, fetch or enable a single body look its name up in the
 * world and not in the registry, so a moon's name works there too.
 */
#include "solar/planet_manager.h"

#include <algorithm>

#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "solar/body_rotation.h"
#include "solar/config_manager.h"
#include "solar/constant_values.h"
#include "solar/follow_orbit.h"
#include "solar/solar_checks.h"

namespace gemar {

namespace {

void SetMeshes(const AstronomicalBody& body, bool on) {
  for (auto& h : body.meshRenderers)
    if (MeshRenderer* mr = h.get()) mr->SetEnabled(on);
}

// Unlike SetMeshes, this reaches the moons as well, because it asks the subtree itself and not the
// filtered list.
void SetAllMeshesBelow(GameObject& obj, bool on) {
  for (MeshRenderer* mr : obj.GetComponentsInChildren<MeshRenderer>(true)) mr->SetEnabled(on);
}

// The body's mesh drawers: its own, then those on it and below it, leaving out
// its moons' subtrees.
void CollectMeshes(GameObject& obj, std::vector<Handle<MeshRenderer>>& out) {
  for (MeshRenderer* mr : obj.GetComponents<MeshRenderer>()) out.emplace_back(mr);
  for (Transform* child : obj.transform().children()) {
    GameObject& c = child->gameObject();
    // Skipping a moon skips everything below it. A child inactive at this moment is left out with
    // its subtree, and activating it later does not add it to the list.
    if (c.activeInHierarchy() && !c.CompareTag(ConstantValues::SatelliteTag)) CollectMeshes(c, out);
  }
}

}  // namespace

GameObject* FindBodyObject(World& world, std::string_view name) {
  if (GameObject* active = world.FindByName(name)) return active;
  // The first search misses inactive objects, so the whole object list is walked. If several live
  // objects share the name, the first in list order is returned.
  for (auto& o : world.objects())
    if (o->live() && o->name == name) return o.get();
  return nullptr;
}

void PlanetManager::Awake() {
  // The registry is built even by a duplicate that has just destroyed itself.
  RegisterInstance(*this);
  // Both Find calls append, so without this clearing a second run would list each body again.
  astronomicalBodies.clear();
  satellites.clear();
  FindAllPlanets();
  FindAllSatellites();
  ToggleSatellites(false, "");
}

void PlanetManager::FindAllPlanets() {
  for (GameObject* obj : world().FindGameObjectsWithTag(ConstantValues::AstronomicalBodyTag)) {
    AstronomicalBody body;
    body.bodyObject = obj;
    // The body's own drawer enters the list here and again through CollectMeshes. Code that walks
    // the list must bear such repeats; SetMeshes does, since it sets a state and does not flip it.
    if (auto* own = obj->GetComponent<MeshRenderer>()) body.meshRenderers.emplace_back(own);
    CollectMeshes(*obj, body.meshRenderers);
    astronomicalBodies.push_back(std::move(body));
  }
}

void PlanetManager::FindAllSatellites() {
  for (GameObject* obj : world().FindGameObjectsWithTag(ConstantValues::SatelliteTag)) satellites.emplace_back(obj);
}

// Turning on affects only moons with the given name, while turning off hides all the listed moons
// whatever name is passed. To show one moon alone, call this with false first, then with true and
// its name.
void PlanetManager::ToggleSatellites(bool enabled, const std::string& name) {
  for (auto& h : satellites) {
    GameObject* moon = h.get();
    if (!moon || (enabled && moon->name != name)) continue;
    if (auto* mr = moon->GetComponent<MeshRenderer>()) mr->SetEnabled(enabled);
  }
}

void PlanetManager::AssignPlanetCameraCoordinates(const std::string& name) {
  planetName = name;
  GameObject* obj = world().FindByName(name);
  // When nothing is found, planetName has already changed, but the selection, camera distance and
  // light stay as they were.
  if (!obj) return;
  selectedPlanet = obj;
  if (ConfigManager* config = ConfigManager::instance()) {
    // The distance grows with the body but does not fall below the configured minimum: with a
    // minimum of 2, a scale of 3 gives 6, while a scale of 0.5 gives 1 and is raised to 2. It
    // reads the present scale, so SetRealPlanetRadius has to run first.
    float d = std::max(config->minDistanceForPlanets * obj->transform().localScale.x, config->minDistanceForPlanets);
    config->distance = d;
    config->minDistanceForSelectedPlanet = d;
  } else {
    missing_.Report(*this, "ConfigManager", "has no instance in the scene");
  }
  DisableSunFlare(name);
}

GameObject* PlanetManager::GetPlanet(const std::string& name) const { return world().FindByName(name); }

void PlanetManager::DisableSunFlare(const std::string& name) {
  if (Light* light = SunLight.get()) light->SetEnabled(name != "Sun");
  else missing_.Report(*this, "SunLight");
}

void PlanetManager::ToggleFollowOrbitForEachPlanet(bool enabled) {
  for (auto& body : astronomicalBodies) {
    GameObject* obj = body.bodyObject.get();
    auto* orbit = obj ? obj->GetComponent<FollowOrbit>() : nullptr;
    if (!orbit) continue;
    if (enabled) orbit->StartTravel();
    else orbit->StopAllCoroutines();
  }
}

void PlanetManager::SetRealPlanetRadius(const std::string& name) {
  GameObject* obj = world().FindByName(name);
  auto* data = obj ? obj->GetComponent<IndividualPlanetData>() : nullptr;
  if (!data || !obj->GetComponent<MeshRenderer>()) return;
  float r = data->earthRadiusRatio;
  obj->transform().localScale = {r, r, r};
}

void PlanetManager::SetOverwiewPlanetsRadius() {
  for (auto& body : astronomicalBodies) {
    GameObject* obj = body.bodyObject.get();
    auto* data = obj ? obj->GetComponent<IndividualPlanetData>() : nullptr;
    if (!data) continue;
    float s = data->overwievCameraRatioSize;
    obj->transform().localScale = {s, s, s};
  }
}

void PlanetManager::ToggleRotateAround(bool enabled) {
  for (auto& body : astronomicalBodies)
    if (GameObject* obj = body.bodyObject.get())
      if (auto* r = obj->GetComponent<RotateAround>()) r->SetEnabled(enabled);
}

void PlanetManager::DisableAllPlanetsExceptSelected(const std::string& name) {
  // Every selection starts with the moons hidden; the view shows the chosen one.
  ToggleSatellites(false, "");
  for (auto& body : astronomicalBodies) {
    GameObject* obj = body.bodyObject.get();
    if (!obj) continue;
    // Travel stops for the chosen body too, not just for the hidden ones.
    ToggleMovementOnOrbit(obj, false);
    bool chosen = obj->name == name;
    SetMeshes(body, chosen);
    if (obj->name == "Sun") ToggleSun(obj, chosen);
  }
  // A moon brings its planet and the planet's moons with it; a moon without a
  // parent shows alone.
  GameObject* selected = world().FindByName(name);
  if (!selected || !selected->CompareTag(ConstantValues::SatelliteTag)) return;
  // This has to follow the loop, which hides a registered planet whose name is not the chosen one.
  if (Transform* parent = selected->transform().parent()) SetAllMeshesBelow(parent->gameObject(), true);
}

// Stopping ends only the named travel routine, whereas ToggleFollowOrbitForEachPlanet stops all
// coroutines of the component.
void PlanetManager::ToggleMovementOnOrbit(GameObject* body, bool enabled) {
  auto* orbit = body ? body->GetComponent<FollowOrbit>() : nullptr;
  if (!orbit) return;
  if (enabled) orbit->StartTravel();
  else orbit->StopCoroutine(ConstantValues::FollowOrbitRoutine);
}

void PlanetManager::ToggleSun(GameObject* body, bool enabled) {
  if (!body) return;
  std::vector<GameObject*> below;
  auto collect = [&](auto& self, GameObject& o) -> void {
    below.push_back(&o);
    for (Transform* child : o.transform().children()) self(self, child->gameObject());
  };
  // The subtree is gathered in full before anything is switched, so the walk does not run over
  // objects that are changing state. Each object's own flag is set, so turning the Sun on also
  // activates objects below it that were inactive before.
  collect(collect, *body);
  for (GameObject* o : below) o->SetActive(enabled);
}

void PlanetManager::EnableAllPlanets() {
  for (auto& body : astronomicalBodies) {
    GameObject* obj = body.bodyObject.get();
    if (!obj) continue;
    // The Sun first comes back to life, so that its travel (if any) can start.
    if (obj->name == "Sun") ToggleSun(obj, true);
    SetMeshes(body, true);
    ToggleMovementOnOrbit(obj, true);
  }
}

void PlanetManager::EnablePlanet(const std::string& name) {
  GameObject* obj = world().FindByName(name);
  if (auto* mr = obj ? obj->GetComponent<MeshRenderer>() : nullptr) mr->SetEnabled(true);
}

// Bodies whose object is gone are left out, so a position here need not match the one in
// astronomicalBodies.
std::vector<std::string> PlanetManager::bodyNames() const {
  std::vector<std::string> out;
  for (auto& body : astronomicalBodies)
    if (GameObject* obj = body.bodyObject.get()) out.push_back(obj->name);
  return out;
}

void PlanetManager::Bind(TypeBuilder<PlanetManager>& t) {
  t.Base<Behaviour>()
      .Field("MainCamera", &PlanetManager::MainCamera)
      .State("planetName", &PlanetManager::planetName)
      .Required("SunLight", &PlanetManager::SunLight)
      .State("selectedPlanet", &PlanetManager::selectedPlanet)
      .State("satellites", &PlanetManager::satellites)
      .Op("FindAllPlanets", &PlanetManager::FindAllPlanets)
      .Op("FindAllSatellites", &PlanetManager::FindAllSatellites)
      .Op("HideSatellites", &PlanetManager::HideSatellites)
      .Op("ShowSatellite", &PlanetManager::ShowSatellite)
      .Op("AssignPlanetCameraCoordinates", &PlanetManager::AssignPlanetCameraCoordinates)
      .Op("DisableSunFlare", &PlanetManager::DisableSunFlare)
      .Op("ToggleFollowOrbitForEachPlanet", &PlanetManager::ToggleFollowOrbitForEachPlanet)
      .Op("SetRealPlanetRadius", &PlanetManager::SetRealPlanetRadius)
      .Op("SetOverwiewPlanetsRadius", &PlanetManager::SetOverwiewPlanetsRadius)
      .Op("ToggleRotateAround", &PlanetManager::ToggleRotateAround)
      .Op("DisableAllPlanetsExceptSelected", &PlanetManager::DisableAllPlanetsExceptSelected)
      .Op("EnableAllPlanets", &PlanetManager::EnableAllPlanets)
      .Op("EnablePlanet", &PlanetManager::EnablePlanet)
      .Check(CheckSingleInScene<PlanetManager>)
      .Check([](const PlanetManager& pm, CheckContext& ctx) {
        // The bodies and moons the registry will find, as the scene sets them up.
        for (auto& o : CheckedObjects(ctx)) {
          // Without this data both radius calls skip the body, and it would keep the same scale in
          // close-up and overview.
          if (o->CompareTag(ConstantValues::AstronomicalBodyTag) && !o->GetComponent<IndividualPlanetData>())
            ctx.Problem(pm, "body \"" + o->Path() + "\" (tag AstronomicalBody) has no IndividualPlanetData");
          // DisableAllPlanetsExceptSelected finds the planet to show beside a moon through the
          // moon's parent.
          if (o->CompareTag(ConstantValues::SatelliteTag) && !o->transform().parent())
            ctx.Problem(pm, "moon \"" + o->Path() + "\" (tag Satellite) has no parent planet");
        }
      });
}

void IndividualPlanetData::Bind(TypeBuilder<IndividualPlanetData>& t) {
  t.Base<Behaviour>()
      .Field("earthRadiusRatio", &IndividualPlanetData::earthRadiusRatio)
      .Field("overwievCameraRatioSize", &IndividualPlanetData::overwievCameraRatioSize);
}

}  // namespace gemar
