// Camera settings of the AR scenes: continuous autofocus once the tracker has
// started, switches for the flash torch and the autofocus, a one-off focus, a
// restart of the camera and the object tracker, and the wanted focus again
// when the app comes back from the background. The optional switches show the
// flags as they are after each device answer.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/ui/toggle.h"

namespace gemar {

class CameraSettingsCustom : public Behaviour {
 public:
  // On-screen switches that show the flags (optional; their clicks are bound
  // to SwitchFlashTorch / SwitchAutofocus in the scene).
  Handle<Toggle> flashSwitch;
  Handle<Toggle> autofocusSwitch;
  // The panel that holds the controls (optional), opened and closed by TogglePanel.
  Handle<GameObject> panel;

  bool IsFlashTorchEnabled() { return mFlashTorchEnabled; }
  void SwitchFlashTorch(bool ON);
  bool IsAutofocusEnabled() { return mAutofocusEnabled; }
  void SwitchAutofocus(bool ON);
  void TriggerAutofocusEvent();
  bool RestartCamera();
  void TogglePanel();

  static void Bind(TypeBuilder<CameraSettingsCustom>& t);

 protected:
  void Start() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void OnTrackerStarted();
  void OnPaused(bool paused);
  void SetWantedFocus();
  Routine RestoreFocusLater();

  bool mTrackerStarted = false;
  bool mAutofocusEnabled = true;
  bool mFlashTorchEnabled = false;
};

}  // namespace gemar
