// The explorer's two cameras and the overview light. CameraManager switches
// between the orbit camera of the overview and the main camera of the
// close-up (with its input controller) and keeps the camera mode;
// LightManager dims the overview light in the close-up.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"
#include "platform/scene/singleton.h"
#include "solar/constant_values.h"

namespace gemar {

class CameraManager : public Behaviour, public SceneSingleton<CameraManager> {
 public:
  Handle<GameObject> MainCamera;
  Handle<GameObject> OrbitCamera;
  ConstantValues::CameraMode cameraMode = ConstantValues::Overview;

  void SwitchToMainCamera();
  void SwitchToOrbitCamera();
  void ToggleDetailedCameraInputController(bool enabled);

  void Awake() override;
  void Start() override;
  static void Bind(TypeBuilder<CameraManager>& t);

 private:
  void SetCamera(GameObject* obj, const char* field, bool on);
  bool registered_ = false;
  MissingRefs missing_;
};

class LightManager : public Behaviour, public SceneSingleton<LightManager> {
 public:
  Handle<GameObject> OverviewLight;

  // 0 in the close-up (Detailed, 1), 1.5 otherwise.
  void ToggleOverviewLight(int cameraMode);

  void Awake() override { RegisterInstance(*this); }
  static void Bind(TypeBuilder<LightManager>& t);

 private:
  MissingRefs missing_;
};

}  // namespace gemar
