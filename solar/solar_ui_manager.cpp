/*
 * Switches the explorer between the overview of all bodies and the close-up of one, and keeps the
 * slider, moon lists, panels and name label in step. It holds little state of its own: it finds
 * the planet, camera, configuration and text managers through their instances and calls them in a
 * set order. A button or moon list leads to SwitchToDetailedPlanetView, and SwitchToOrbitView
 * leads back. Start collects the orbit lines that both switches hide or show. The scene checks at
 * the end test the names bound to these controls before the scene runs.
 */
#include "solar/solar_ui_manager.h"

#include <fmt/format.h>

#include "platform/reflect/bind.h"
#include "platform/render/text_mesh.h"
#include "platform/run/world.h"
#include "platform/ui/button.h"
#include "solar/camera_manager.h"
#include "solar/config_manager.h"
#include "solar/planet_info.h"
#include "solar/planet_manager.h"
#include "solar/solar_checks.h"

namespace gemar {

void SolarUIManager::SetActive(const Handle<GameObject>& obj, bool on) {
  if (GameObject* o = obj.get()) o->SetActive(on);
}

void SolarUIManager::Start() {
  // A duplicate that failed to register stops here, so it adds no second listener to the slider.
  if (!registered_) return;
  if (Slider* s = slider.get()) {
    // The listener below hears only later changes, so the slider's starting value is copied over
    // by hand.
    if (ConfigManager* config = ConfigManager::instance()) config->orbitSpeedInDaysPerSecond = s->value;
    s->onValueChanged.AddListener(this, [](float v) {
      // The instance is looked up at each change and not captured, so the listener holds no
      // pointer that could go stale.
      if (ConfigManager* config = ConfigManager::instance()) config->orbitSpeedInDaysPerSecond = v;
    });
  } else {
    missing_.Report(*this, "slider");
  }
  orbits.clear();
  for (GameObject* o : world().FindGameObjectsWithTag(ConstantValues::OrbitTag)) orbits.emplace_back(o);
  if (PlanetManager* planets = PlanetManager::instance()) planets->SetOverwiewPlanetsRadius();
  SetActive(planetInfoPanel, false);
  CameraManager* cameras = CameraManager::instance();
  if (!cameras || cameras->cameraMode == ConstantValues::Overview) {
    SetActive(astronomicalBodiesButtons, false);
    SetActive(planetInfoPanel, false);
  }
}

void SolarUIManager::SwitchToDetailedPlanetView(const std::string& name) {
  PlanetManager* planets = PlanetManager::instance();
  CameraManager* cameras = CameraManager::instance();
  // Both tests come before the first change, so a failed switch leaves the present view untouched.
  if (!planets || !cameras) return missing_.Report(*this, "PlanetManager and CameraManager", "are not both in the scene");
  // A plain FindByName would miss the Sun while another body's close-up keeps it inactive, and the
  // Sun could not be chosen from there.
  if (!FindBodyObject(world(), name)) return missing_.Report(*this, "astronomicalBody \"" + name + "\"", "names no body");
  ToggleOrbits(false);
  SetActive(planetInfoPanel, true);
  cameras->SwitchToMainCamera();
  // This reactivates the Sun when it is the one chosen, so it has to come before the radius and
  // camera calls, which look the body up with FindByName. It also hides all moons, so the chosen
  // moon is turned on only after it.
  planets->DisableAllPlanetsExceptSelected(name);
  planets->ToggleSatellites(true, name);
  if (PlanetInfo* info = PlanetInfo::instance()) info->LoadTextToScrollBar(name);
  planets->SetRealPlanetRadius(name);
  // The camera distance is worked out from the body's scale, so the real radius has to be set
  // first. Swapped, a body would get a distance that fits its previous scale.
  planets->AssignPlanetCameraCoordinates(name);
  planets->ToggleRotateAround(true);
  SetActive(astronomicalBodiesButtons, true);
  SetActive(planetInfoPanel, true);
  // A moon list not showing the chosen body goes back to its planet, so that
  // any moon chosen next is a change the list reports.
  for (Dropdown* list : {marsSatellites.get(), jupiterSatellites.get()})
    if (list && list->shownText() != name) list->SetValueWithoutNotify(0);
}

void SolarUIManager::SwitchToOrbitView() {
  CameraManager* cameras = CameraManager::instance();
  // Outside the close-up there is nothing to undo, so the call has no effect then.
  if (!cameras || cameras->cameraMode != ConstantValues::Detailed) return;
  PlanetManager* planets = PlanetManager::instance();
  ToggleOrbits(true);
  SetActive(planetInfoPanel, false);
  if (planets) planets->SetOverwiewPlanetsRadius();
  cameras->SwitchToOrbitCamera();
  if (planets) {
    planets->EnableAllPlanets();
    // A moon's close-up turns on the drawers of the moons around its planet too, and
    // EnableAllPlanets does not touch moons, so they are hidden here.
    planets->ToggleSatellites(false, "");
    planets->ToggleRotateAround(false);
    // Passing the Sun's name switches the light off for the overview, whatever body was shown
    // before.
    planets->DisableSunFlare("Sun");
  }
  if (ConfigManager* config = ConfigManager::instance()) config->SetDefaultLightPositionForOrbitCamera();
  if (GameObject* orbit = cameras->OrbitCamera.get()) orbit->transform().SetPosition(DefaultValues::OverviewCameraPosition());
  SetActive(astronomicalBodiesButtons, false);
  SetActive(planetInfoPanel, false);
}

void SolarUIManager::ChangeSatellites(const std::string& planet) {
  Dropdown* list = planet == "Mars" ? marsSatellites.get() : planet == "Jupiter" ? jupiterSatellites.get() : nullptr;
  // A null list means either an unset list for a known planet or a planet name that has no list;
  // each gets its own report.
  if (!list) {
    if (planet == "Mars" || planet == "Jupiter") return missing_.Report(*this, planet == "Mars" ? "marsSatellites" : "jupiterSatellites");
    return missing_.Report(*this, "ChangeSatellites \"" + planet + "\"", "is not Mars or Jupiter; nothing happens");
  }
  std::string moon = list->shownText();
  // This list already shows the chosen text, so the switch leaves it alone and sets the other list
  // back to its first entry.
  SwitchToDetailedPlanetView(moon);
  if (PlanetManager* planets = PlanetManager::instance()) {
    // The switch shows the planet only through the moon's parent. Enabling both by name also
    // covers a moon that is not placed below the planet of this list.
    planets->EnablePlanet(moon);
    planets->EnablePlanet(planet);
  }
}

void SolarUIManager::TogglePlanetInfoPanel(bool enabled) { SetActive(planetInfoPanel, enabled); }

void SolarUIManager::ToggleOrbits(bool enable) {
  for (auto& o : orbits) SetActive(o, enable);
}

void SolarUIManager::SetHighlightedObjectName(const std::string& name) {
  GameObject* label = planetNameForCameraOrbitView.get();
  if (auto* text = label ? label->GetComponent<TextMesh>() : nullptr) text->text = name;
  else missing_.Report(*this, "planetNameForCameraOrbitView", label ? "has no TextMesh" : "is not set");
}

void SolarUIManager::SetLabelNextToObject(const std::string& name) {
  GameObject* body = world().FindByName(name);
  GameObject* label = planetNameForCameraOrbitView.get();
  if (!body || !label) return;
  Vec3 p = body->transform().position();
  Vec3 s = body->transform().localScale;
  // The label moves left and down by twice the body's scale: a body at (10, 0, 5) with scale 3
  // puts it at (4, -6, 5).
  label->transform().SetPosition({p.x - 2 * s.x, p.y - 2 * s.y, p.z});
  CameraManager* cameras = CameraManager::instance();
  GameObject* camera = cameras ? cameras->OrbitCamera.get() : nullptr;
  if (!camera) return;
  label->transform().LookAt(camera->transform().position());
  // Text size grows in step with the camera's distance from the body, so the label looks about
  // equally large near and far: a distance of 50 gives 1.0, a distance of 100 gives 2.0.
  if (auto* text = label->GetComponent<TextMesh>())
    text->characterSize = 0.02f * glm::length(camera->transform().position() - p);
}

void SolarUIManager::DisablePlanetLabel() { SetHighlightedObjectName(""); }

void SolarUIManager::Bind(TypeBuilder<SolarUIManager>& t) {
  t.Base<Behaviour>()
      .Required("slider", &SolarUIManager::slider)
      .Field("astronomicalBodyUiPanel", &SolarUIManager::astronomicalBodyUiPanel)
      .Required("astronomicalBodiesButtons", &SolarUIManager::astronomicalBodiesButtons)
      .State("orbits", &SolarUIManager::orbits)
      .Required("planetInfoPanel", &SolarUIManager::planetInfoPanel)
      .Required("planetNameForCameraOrbitView", &SolarUIManager::planetNameForCameraOrbitView)
      .Required("marsSatellites", &SolarUIManager::marsSatellites)
      .Required("jupiterSatellites", &SolarUIManager::jupiterSatellites)
      .Op("SwitchToDetailedPlanetView", &SolarUIManager::SwitchToDetailedPlanetView)
      .Op("SwitchToOrbitView", &SolarUIManager::SwitchToOrbitView)
      .Op("ChangeSatellites", &SolarUIManager::ChangeSatellites)
      .Op("TogglePlanetInfoPanel", &SolarUIManager::TogglePlanetInfoPanel)
      .Op("ToggleOrbits", &SolarUIManager::ToggleOrbits)
      .Op("SetHighlightedObjectName", &SolarUIManager::SetHighlightedObjectName)
      .Op("SetLabelNextToObject", &SolarUIManager::SetLabelNextToObject)
      .Op("DisablePlanetLabel", &SolarUIManager::DisablePlanetLabel)
      .Check(CheckSingleInScene<SolarUIManager>)
      .Check([](const SolarUIManager& ui, CheckContext& ctx) {
        auto names = [&](const std::string& what, const std::string& name) {
          if (!CheckedObjectNamed(ctx, name)) ctx.Problem(ui, what + " \"" + name + "\" names no object of the scene");
        };
        // The option texts are passed to the switch as object names, so each has to match an
        // object's name exactly.
        for (const Handle<Dropdown>* h : {&ui.marsSatellites, &ui.jupiterSatellites})
          if (const Dropdown* list = h->get())
            for (auto& option : list->options) names("moon label of \"" + list->gameObject().Path() + "\"", option);
        // The controls bound to this interface: buttons naming bodies, moon lists naming planets.
        for (auto& o : CheckedObjects(ctx)) {
          if (auto* button = o->GetComponent<Button>())
            for (auto& e : button->onClick.entries())
              if (e.op && e.op->name == "SwitchToDetailedPlanetView")
                if (auto* arg = std::get_if<std::string>(&e.arg)) names("SwitchToDetailedPlanetView of \"" + o->Path() + "\"", *arg);
          if (auto* list = o->GetComponent<Dropdown>())
            for (auto& e : list->onValueChanged.entries().persistent()) {
              if (!e.op || e.op->name != "ChangeSatellites") continue;
              // The pointer is null when the bound argument is not text, which the message below
              // reports as the list's number.
              auto* arg = std::get_if<std::string>(&e.arg);
              if (!arg || (*arg != "Mars" && *arg != "Jupiter"))
                ctx.Problem(ui, "ChangeSatellites on \"" + o->Path() + "\" is bound with \"" +
                                    (arg ? *arg : std::string("the list's number")) + "\", not \"Mars\" or \"Jupiter\"");
            }
        }
      });
}

}  // namespace gemar
