/*
 * Switches the explorer between two cameras and keeps everything that depends on the choice in
 * step: the close-up's input controller, the camera mode and the overview light. Each switch sets
 * all of these outright instead of toggling them, so calling it twice does no harm to the state.
 * LightManager is reached through its instance and skipped if there is none. Missing references
 * are reported and the rest of the switch goes on.
 */
#include "solar/camera_manager.h"

#include "platform/reflect/bind.h"
#include "platform/render/camera.h"
#include "platform/run/world.h"
#include "solar/detailed_camera_input_controller.h"
#include "solar/input_controller.h"
#include "solar/planet_manager.h"
#include "solar/solar_checks.h"

namespace gemar {

// Keeps the result for Start, where a manager that did not register leaves the cameras and the sun
// flare alone.
void CameraManager::Awake() { registered_ = RegisterInstance(*this); }

void CameraManager::Start() {
  if (!registered_) return;
  // Turns off only the main camera, which fits the initial mode, Overview; the orbit camera stays
  // as the scene has it.
  SetCamera(MainCamera.get(), "MainCamera", false);
  if (PlanetManager* planets = PlanetManager::instance()) planets->DisableSunFlare("Sun");
}

// Acts on the Camera component, not on the whole object, so the object's other components keep
// their state. The report tells an unset field from an object without a Camera.
void CameraManager::SetCamera(GameObject* obj, const char* field, bool on) {
  auto* camera = obj ? obj->GetComponent<Camera>() : nullptr;
  if (camera) camera->SetEnabled(on);
  else missing_.Report(*this, field, obj ? "has no Camera" : "is not set");
}

void CameraManager::SwitchToMainCamera() {
  SetCamera(OrbitCamera.get(), "OrbitCamera", false);
  SetCamera(MainCamera.get(), "MainCamera", true);
  ToggleDetailedCameraInputController(true);
  cameraMode = ConstantValues::Detailed;
  if (LightManager* lights = LightManager::instance()) lights->ToggleOverviewLight(ConstantValues::Detailed);
}

void CameraManager::SwitchToOrbitCamera() {
  SetCamera(OrbitCamera.get(), "OrbitCamera", true);
  SetCamera(MainCamera.get(), "MainCamera", false);
  ToggleDetailedCameraInputController(false);
  cameraMode = ConstantValues::Overview;
  if (LightManager* lights = LightManager::instance()) lights->ToggleOverviewLight(ConstantValues::Overview);
  GameObject* orbit = OrbitCamera.get();
  // Comes after the mode and the light are set, so a missing orbit camera costs only the placement
  // below.
  if (!orbit) return;
  orbit->transform().SetPosition(DefaultValues::OverviewCameraPosition());
  // The controller's object is placed too; a camera without one skips only this.
  if (auto* input = orbit->GetComponent<InputController>()) input->transform().SetPosition(DefaultValues::OverviewCameraPosition());
  else missing_.Report(*this, "OrbitCamera", "has no InputController");
}

// Looks the controller up on each call and changes only that component, so it can be used apart
// from a camera switch.
void CameraManager::ToggleDetailedCameraInputController(bool enabled) {
  GameObject* main = MainCamera.get();
  auto* input = main ? main->GetComponent<DetailedCameraInputController>() : nullptr;
  if (input) input->SetEnabled(enabled);
  else missing_.Report(*this, "MainCamera", main ? "has no DetailedCameraInputController" : "is not set");
}

void CameraManager::Bind(TypeBuilder<CameraManager>& t) {
  t.Base<Behaviour>()
      .Required("MainCamera", &CameraManager::MainCamera)
      .Required("OrbitCamera", &CameraManager::OrbitCamera)
      .State("cameraMode", &CameraManager::cameraMode)
      .Op("SwitchToMainCamera", &CameraManager::SwitchToMainCamera)
      .Op("SwitchToOrbitCamera", &CameraManager::SwitchToOrbitCamera)
      .Op("ToggleDetailedCameraInputController", &CameraManager::ToggleDetailedCameraInputController)
      .Check(CheckSingleInScene<CameraManager>)
      .Check([](const CameraManager& m, CheckContext& ctx) {
        // An unset camera is passed over here, since the message needs the object's path.
        if (const GameObject* main = m.MainCamera.get(); main && !main->GetComponent<DetailedCameraInputController>())
          ctx.Problem(m, "MainCamera \"" + main->Path() + "\" has no DetailedCameraInputController");
        if (const GameObject* orbit = m.OrbitCamera.get(); orbit && !orbit->GetComponent<InputController>())
          ctx.Problem(m, "OrbitCamera \"" + orbit->Path() + "\" has no InputController");
      });
}

void LightManager::ToggleOverviewLight(int cameraMode) {
  GameObject* obj = OverviewLight.get();
  auto* light = obj ? obj->GetComponent<Light>() : nullptr;
  if (!light) return missing_.Report(*this, "OverviewLight", obj ? "has no Light" : "is not set");
  // Dims through the intensity and leaves the Light enabled. Any mode other than Detailed counts
  // as the overview.
  light->intensity = cameraMode == ConstantValues::Detailed ? 0.0f : DefaultValues::overViewCameraLightIntensity;
}

void LightManager::Bind(TypeBuilder<LightManager>& t) {
  t.Base<Behaviour>()
      .Required("OverviewLight", &LightManager::OverviewLight)
      .Op("ToggleOverviewLight", &LightManager::ToggleOverviewLight)
      .Check(CheckSingleInScene<LightManager>);
}

}  // namespace gemar
