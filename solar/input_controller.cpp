/*
 * Runs the overview camera and the pointer's effect on the planets. Each LateUpdate, while the
 * camera is active, places the camera, gathers drag and zoom for the next frame, then casts a ray
 * through the pointer to highlight, label or open a body. The press flag set by DragYawPitch is
 * shared with ObjectInfo, so a press begun on the interface neither turns the camera nor opens a
 * planet. The angle helpers also serve the close-up camera.
 */
#include "solar/input_controller.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/reflect/bind.h"
#include "platform/render/camera.h"
#include "platform/run/world.h"
#include "platform/ui/event_system.h"
#include "solar/camera_manager.h"
#include "solar/config_manager.h"
#include "solar/follow_orbit.h"
#include "solar/planet_manager.h"
#include "solar/solar_sound_manager.h"
#include "solar/solar_ui_manager.h"

namespace gemar {

namespace {
constexpr float kHoverRange = 500;
constexpr float kHighlightedWidth = 0.45f, kOrbitWidth = 0.25f;

void SetWidth(LineRenderer* line, float w) {
  if (!line) return;
  line->startWidth = w;
  line->endWidth = w;
}

float Gap(const Touch& a, const Touch& b) { return glm::length(a.position - b.position); }
// Taking each touch's movement back off its position gives the gap as it was before that movement.
float PreviousGap(const Touch& a, const Touch& b) {
  return glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
}
}  // namespace

Vec2 ReadYawPitch(const Transform& t) {
  Vec3 e = t.eulerAngles();
  // Euler angles may come back as 0 to 360, so a pitch of 350 becomes -10. Without this the clamp
  // in DragYawPitch would turn a slight upward or downward tilt into 89.
  return {e.y, e.x > 180 ? e.x - 360 : e.x};
}

void DragYawPitch(World& world, const Transform& t, bool& pressOnInterface, double& x, double& y, float xSpeed,
                  float ySpeed) {
  Input& in = world.input();
  Vec2 yp = ReadYawPitch(t);
  // Starting from the camera's real angles drops whatever part of an earlier drag has not been
  // blended in yet, so the view stops turning when the drag stops.
  x = yp.x;
  y = yp.y;
  // Decided only at the press and kept until the next one, so a slider drag that slides off the
  // interface still does not turn the camera.
  if (in.GetMouseButtonDown(0)) pressOnInterface = world.ui().IsPointerOverGameObject();
  bool dragging = in.GetMouseButton(0) && !pressOnInterface;
  // The first touch is the pointer here, so a moving touch is the drag above, counted once.
  bool touchMoved = in.touchCount() > 0 && in.GetTouch(0).phase == TouchPhase::Moved && !in.GetMouseButton(0);
  if (dragging || touchMoved) {
    x += in.GetAxis("Mouse X") * xSpeed;
    y -= in.GetAxis("Mouse Y") * ySpeed;
  }
  y = std::clamp(y, -kMaxCameraPitch, kMaxCameraPitch);
}

// The camera's authored angles replace the x and y set on the component; the first frame would
// otherwise blend toward those.
void InputController::Start() {
  Vec2 yp = ReadYawPitch(transform());
  x = yp.x;
  y = yp.y;
}

void InputController::LateUpdate() {
  auto* camera = gameObject().GetComponent<Camera>();
  // With its camera off, this behaviour must not react to input, or it would move and select
  // behind the other view.
  if (!camera || !camera->isActiveAndEnabled()) return;
  SetTheCameraPositionBasedOnInput();
  ObjectInfo();
}

void InputController::SetTheCameraPositionBasedOnInput() {
  Input& in = world().input();
  ConfigManager* config = ConfigManager::instance();
  if (!config) return missing_.Report(*this, "ConfigManager", "has no instance in the scene");
  Quat target = math::Euler({static_cast<float>(y), static_cast<float>(x), 0});
  rotation = math::Slerp(transform().rotation(), target, world().time().deltaTime * config->rotationSpeed);
  // The camera circles the world origin: with no rotation and distance 150 it sits at (0, 0,
  // -150).
  position = rotation * Vec3(0, 0, -distance);
  transform().SetRotation(rotation);
  transform().SetPosition(position);
  DragYawPitch(world(), transform(), pressOnInterface_, x, y, xSpeed, ySpeed);
  float w = in.GetAxis("Mouse ScrollWheel");
  // Scrolling in stops at the limit, while scrolling out is always allowed. At zoomSpeed 5 a wheel
  // value of -0.1 adds 0.5 to the distance.
  if ((w > 0 && !ZoomLevelReached()) || w < 0) distance -= w * zoomSpeed;
  MobileZoomInOut();
}

bool InputController::ZoomLevelReached() const {
  GameObject* sun = world().FindByName("Sun");
  // Without an object named "Sun" the answer is false, and the wheel is not held back.
  return sun && glm::length(transform().position() - sun->transform().position()) <= DefaultValues::minimumDistanceForOverviewCamera;
}

void InputController::MobileZoomInOut() {
  Input& in = world().input();
  if (in.touchCount() != 2) return;
  Touch a = in.GetTouch(0), b = in.GetTouch(1);
  float change = PreviousGap(a, b) - Gap(a, b);
  // Spreading the fingers brings the camera nearer, but never nearer than the
  // overview's closest distance (nor through the Sun); pinching moves it away without limit.
  if (change < 0) distance = std::max(distance + change, std::min(distance, DefaultValues::minimumDistanceForOverviewCamera));
  else distance += change;
}

void InputController::ObjectInfo() {
  Input& in = world().input();
  auto* camera = gameObject().GetComponent<Camera>();
  SolarUIManager* ui = SolarUIManager::instance();
  SolarSoundManager* sound = SolarSoundManager::instance();
  PlanetManager* planets = PlanetManager::instance();
  // Sound is optional and checked at each use; the interface and the planets are required.
  if (!camera || !ui || !planets) return missing_.Report(*this, "SolarUIManager and PlanetManager", "are not both in the scene");
  Physics& physics = Physics::Of(world());
  Ray ray = camera->ScreenPointToRay(in.mousePosition());
  // Two casts share the work: this unmasked one supplies the name of the object hit, while the
  // masked one below, limited to kHoverRange, decides whether the pointer counts as hovering.
  std::vector<RaycastHit> hits = physics.RaycastAll(ray);
  RaycastHit hit;
  // The "UI" layer's number is the mask itself (5: layers 0 and 2), as the scene was built for.
  int mask = layers::NameToLayer("UI");
  if (!physics.Raycast(ray, hit, kHoverRange, mask)) {
    if (sound) sound->PlayHoverEffectSound(false);
    // The handle is kept after the pointer leaves, so the width is simply set again each frame
    // until another body is highlighted.
    if (LineRenderer* line = currentSelectedLineRenderer.get()) SetWidth(line, kOrbitWidth);
    ui->DisablePlanetLabel();
    return;
  }
  if (sound) sound->PlayHoverEffectSound(true);
  if (hits.empty()) return;
  std::string name = hits.front().collider->gameObject().name;
  GameObject* body = planets->GetPlanet(name);
  // A tap counts on release, and only if it neither began nor ended on the interface.
  bool tapped = in.GetMouseButtonUp(0) && !pressOnInterface_ && !world().ui().IsPointerOverGameObject();
  // The Sun is handled without looking for an orbit: the last highlighted line is thinned and no
  // new one is thickened.
  if (body && name == "Sun") {
    if (LineRenderer* line = currentSelectedLineRenderer.get()) SetWidth(line, kOrbitWidth);
    ui->SetHighlightedObjectName(name);
    ui->SetLabelNextToObject(name);
    if (tapped) ui->SwitchToDetailedPlanetView("Sun");
    return;
  }
  auto* orbit = body ? body->GetComponent<FollowOrbit>() : nullptr;
  GameObject* orbitObject = orbit ? orbit->orbitToFollow.get() : nullptr;
  // The line is looked up in the world by the orbit object's name. A body for which none is found
  // gets no highlight or label, yet a tap still opens it.
  if (GameObject* line = orbitObject ? world().FindByName(orbitObject->name) : nullptr) {
    auto* drawer = line->GetComponent<LineRenderer>();
    // Moving straight from one body onto another thins the first one's line.
    if (LineRenderer* previous = currentSelectedLineRenderer.get(); previous && previous != drawer) SetWidth(previous, kOrbitWidth);
    currentSelectedLineRenderer = drawer;
    SetWidth(drawer, kHighlightedWidth);
    ui->SetHighlightedObjectName(name);
    ui->SetLabelNextToObject(name);
  }
  if (tapped && body) {
    ui->SwitchToDetailedPlanetView(body->name);
    ui->DisablePlanetLabel();
  }
}

void InputController::Bind(TypeBuilder<InputController>& t) {
  t.Base<Behaviour>()
      .ExecutionOrder(100)
      .Field("x", &InputController::x)
      .Field("y", &InputController::y)
      .Field("isRotating", &InputController::isRotating)
      .Field("xSpeed", &InputController::xSpeed)
      .Field("ySpeed", &InputController::ySpeed)
      .State("position", &InputController::position)
      .Field("distance", &InputController::distance)
      .Field("zoomSpeed", &InputController::zoomSpeed)
      .State("currentSelectedLineRenderer", &InputController::currentSelectedLineRenderer)
      .Op("SetTheCameraPositionBasedOnInput", &InputController::SetTheCameraPositionBasedOnInput)
      .Op("ObjectInfo", &InputController::ObjectInfo)
      .Op("MobileZoomInOut", &InputController::MobileZoomInOut);
}

}  // namespace gemar
