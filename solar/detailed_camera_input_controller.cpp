/*
 * Steers the close-up camera around the selected planet. Each LateUpdate first places the camera
 * from the yaw and pitch left by the previous frame, then reads the drag for the next one, then
 * applies wheel and pinch zoom. The zoom writes to ConfigManager's distance, not to this object's
 * own field, so the next SetPosition picks it up.
 */
#include "solar/detailed_camera_input_controller.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "platform/ui/event_system.h"
#include "solar/config_manager.h"
#include "solar/input_controller.h"
#include "solar/planet_manager.h"

namespace gemar {

// The camera's authored rotation replaces the x and y set on the component, so the view does not
// swing away when it starts.
void DetailedCameraInputController::Start() {
  Vec2 yp = ReadYawPitch(transform());
  x = yp.x;
  y = yp.y;
  if (gameObject().GetComponent<Rigidbody>()) SetPosition();
}

void DetailedCameraInputController::LateUpdate() {
  Input& in = world().input();
  SetPosition();
  // This must follow SetPosition: it overwrites x and y with the camera's present angles plus this
  // frame's drag, and the next SetPosition blends toward them.
  DragYawPitch(world(), transform(), pressOnInterface_, x, y, xSpeed, ySpeed);
  if (float w = in.GetAxis("Mouse ScrollWheel"); w != 0) ZoomInOut(w);
  MobileZoomInOut();
}

void DetailedCameraInputController::SetPosition() {
  PlanetManager* planets = PlanetManager::instance();
  ConfigManager* config = ConfigManager::instance();
  GameObject* selected = planets ? planets->selectedPlanet.get() : nullptr;
  if (!selected || !config) return;
  Quat target = math::Euler({static_cast<float>(y), static_cast<float>(x), 0});
  // At rotationSpeed 0.8 and a frame of 0.02 s the camera turns 0.016 of the way to the target.
  rotation = math::Lerp(transform().rotation(), target, world().time().deltaTime * config->rotationSpeed);
  position = rotation * Vec3(0, 0, -config->distance) + selected->transform().position();
  transform().SetRotation(rotation);
  transform().SetPosition(position);
}

void DetailedCameraInputController::ZoomInOut(float scrollSpeed) {
  ConfigManager* config = ConfigManager::instance();
  if (!config) return missing_.Report(*this, "ConfigManager", "has no instance in the scene");
  float reference = config->minDistanceForSelectedPlanet;
  float d = config->distance - reference * scrollSpeed * config->zoomSpeed;
  // With a reference of 3 and the default bounds 2 and 45, the distance stays between 3 / 2 = 1.5
  // and 3 * 45 = 135. A zero minimum would divide by zero, so the reference itself is used.
  float nearest = config->minDistanceForPlanets != 0 ? reference / config->minDistanceForPlanets : reference;
  // std::clamp requires its low bound not to exceed its high one; ordering the two here keeps that
  // true for any finite settings.
  config->distance = std::clamp(d, std::min(nearest, reference * config->maxDistanceForPlanets),
                                std::max(nearest, reference * config->maxDistanceForPlanets));
}

void DetailedCameraInputController::MobileZoomInOut() {
  Input& in = world().input();
  if (in.touchCount() != 2) return;
  Touch a = in.GetTouch(0), b = in.GetTouch(1);
  float previous = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
  ZoomInOut(previous - glm::length(a.position - b.position));
}

void DetailedCameraInputController::Bind(TypeBuilder<DetailedCameraInputController>& t) {
  t.Base<Behaviour>()
      .ExecutionOrder(100)
      .Field("xSpeed", &DetailedCameraInputController::xSpeed)
      .Field("ySpeed", &DetailedCameraInputController::ySpeed)
      .Field("x", &DetailedCameraInputController::x)
      .Field("y", &DetailedCameraInputController::y)
      .State("position", &DetailedCameraInputController::position)
      .Field("isRotating", &DetailedCameraInputController::isRotating)
      .Field("distance", &DetailedCameraInputController::distance)
      .Op("SetPosition", &DetailedCameraInputController::SetPosition)
      .Op("ZoomInOut", &DetailedCameraInputController::ZoomInOut)
      .Op("MobileZoomInOut", &DetailedCameraInputController::MobileZoomInOut);
}

}  // namespace gemar
