/*
 * Start settles which camera to face, and LookCam does the turning, from Start or from each
 * Update; without a camera it leaves the rotation alone.
 */
#include "ar/look_at_camera.h"

#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

void LookAtCamera::Start() {
  if (!lookAtCamera.get()) lookAtCamera = Camera::main(world());
  if (lookOnlyAtStart) LookCam();
}

void LookAtCamera::Update() {
  if (!lookOnlyAtStart) LookCam();
}

void LookAtCamera::LookCam() {
  Camera* cam = lookAtCamera.get();
  if (!cam) return;
  // LookAt sets the rotation anew, so the offset is added to a fresh aim and does not build up
  // over frames.
  transform().LookAt(cam->transform().position());
  transform().SetLocalEulerAngles(transform().localEulerAngles() + offsetAngle);
}

void LookAtCamera::Bind(TypeBuilder<LookAtCamera>& t) {
  t.Base<Behaviour>()
      .Field("lookAtCamera", &LookAtCamera::lookAtCamera)
      .Field("lookOnlyAtStart", &LookAtCamera::lookOnlyAtStart)
      .Field("offsetAngle", &LookAtCamera::offsetAngle)
      .Op("LookCam", &LookAtCamera::LookCam);
}

}  // namespace gemar
