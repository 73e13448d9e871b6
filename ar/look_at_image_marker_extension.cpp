#include "ar/look_at_image_marker_extension.h"

#include "platform/reflect/bind.h"
#include "platform/render/camera.h"
#include "platform/run/world.h"

namespace gemar {

void LookAtImageMarkerExtension::Start() {
  Transform& marker = transform();
  content = marker.childCount() > 0 ? &marker.GetChild(0)->gameObject() : nullptr;
  MarkerEventHandler::Start();
}

void LookAtImageMarkerExtension::OnMarkerFound() {
  if (GameObject* target = content.get()) FaceCamera(*target);
  MarkerEventHandler::OnMarkerFound();
}

// Aims far below the camera so that the turn is mostly about the vertical
// axis, then keeps only the quarter turn of it: the content never tilts.
// Halves go to the even quarter.
void LookAtImageMarkerExtension::FaceCamera(GameObject& target) {
  Camera* camera = Camera::main(world());
  if (!camera) return;
  Vec3 p = camera->transform().position();
  lookAt = {p.x, -100, p.z};
  Transform& t = target.transform();
  t.LookAt(lookAt);
  double quarters = math::RoundHalfToEven(t.localEulerAngles().y / 90.0);
  t.SetLocalEulerAngles({0, static_cast<float>(quarters * 90), 0});
}

void LookAtImageMarkerExtension::Bind(TypeBuilder<LookAtImageMarkerExtension>& t) {
  t.Base<MarkerEventHandler>()
      .State("content", &LookAtImageMarkerExtension::content)
      .State("lookAt", &LookAtImageMarkerExtension::lookAt);
}

}  // namespace gemar
