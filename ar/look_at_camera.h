// LookAtCamera: turns its object's forward axis toward a camera (the main one
// unless `lookAtCamera` is set), every frame or only when it starts, then adds
// `offsetAngle` to its local Euler angles (180 about y shows the back).
#pragma once

#include "platform/render/camera.h"
#include "platform/scene/behaviour.h"

namespace gemar {

class LookAtCamera : public Behaviour {
 public:
  Handle<Camera> lookAtCamera;
  bool lookOnlyAtStart = false;
  Vec3 offsetAngle{0, 0, 0};

  void LookCam();
  static void Bind(TypeBuilder<LookAtCamera>& t);

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace gemar
