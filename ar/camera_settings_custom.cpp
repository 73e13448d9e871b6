/*
 * Switches the camera's torch and focus and keeps the outcome in two flags. The switching methods
 * set the flags from the device's answer, and LateUpdate copies them to the switches on screen.
 * SetWantedFocus asks the device for the flagged focus again after a triggered focus, a resume or
 * a camera restart, since the device's mode may have changed meanwhile.
 */
#include "ar/camera_settings_custom.h"

#include "platform/ar/camera_device.h"
#include "platform/ar/tracker.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

namespace {
const char* TrueFalse(bool on) { return on ? "True" : "False"; }
}  // namespace

// The tracker's lists belong to the app, not to the scene: the entries are
// removed again when this behaviour goes, so a left scene's instance hears nothing.
void CameraSettingsCustom::Start() {
  Tracker& tracker = world().tracker();
  tracker.onStarted.AddListener(this, [this] { OnTrackerStarted(); });
  tracker.onPause.AddListener(this, [this] { OnPaused(world().tracker().paused()); });
}

void CameraSettingsCustom::OnDestroy() {
  world().tracker().onStarted.RemoveListeners(this);
  world().tracker().onPause.RemoveListeners(this);
}

void CameraSettingsCustom::LateUpdate() {
  // The flags decide what the switches show, so a switch whose request the device refused falls
  // back here. Setting it without notifying keeps this copy from counting as a user's change.
  if (Toggle* t = flashSwitch.get()) t->SetIsOnWithoutNotify(mFlashTorchEnabled);
  if (Toggle* t = autofocusSwitch.get()) t->SetIsOnWithoutNotify(mAutofocusEnabled);
}

// Asks for continuous focus whatever the flag held before, so a tracker start overrides an earlier
// switch-off.
void CameraSettingsCustom::OnTrackerStarted() {
  mTrackerStarted = true;
  SwitchAutofocus(true);
}

void CameraSettingsCustom::SwitchFlashTorch(bool ON) {
  if (world().cameraDevice().SetFlashTorchMode(ON)) {
    world().log().Write(std::string("Successfully turned flash ") + TrueFalse(ON));
    mFlashTorchEnabled = ON;
  } else {
    world().log().Write(std::string("Failed to set the flash torch ") + TrueFalse(ON));
    mFlashTorchEnabled = false;
  }
}

void CameraSettingsCustom::SwitchAutofocus(bool ON) {
  CameraDevice& camera = world().cameraDevice();
  if (ON) {
    if (camera.SetFocusMode(FocusMode::ContinuousAuto)) {
      world().log().Write("Successfully enabled continuous autofocus.");
      mAutofocusEnabled = true;
      return;
    }
    world().log().Write("Failed to enable continuous autofocus, switching to normal focus mode");
  } else {
    world().log().Write("Disabling continuous autofocus (enabling normal focus mode).");
  }
  // Reached on a switch-off and on a refused request alike. With the flag false, later
  // SetWantedFocus calls ask for normal focus and do not try continuous again.
  mAutofocusEnabled = false;
  camera.SetFocusMode(FocusMode::Normal);
}

void CameraSettingsCustom::SetWantedFocus() {
  world().cameraDevice().SetFocusMode(mAutofocusEnabled ? FocusMode::ContinuousAuto : FocusMode::Normal);
}

void CameraSettingsCustom::TriggerAutofocusEvent() {
  world().cameraDevice().SetFocusMode(FocusMode::TriggerAuto);
  StartCoroutine(RestoreFocusLater());
}

Routine CameraSettingsCustom::RestoreFocusLater() {
  co_await WaitForSeconds(1.5f);
  // The flag is read after the wait, so a switch made during the 1.5 seconds decides which mode is
  // restored.
  SetWantedFocus();
}

// The object tracker is stopped before the camera goes down and started last, once the camera runs
// again. The first failing step ends the sequence with false, so after a failed Init or Start the
// object tracker stays stopped.
bool CameraSettingsCustom::RestartCamera() {
  Tracker& tracker = world().tracker();
  CameraDevice& camera = world().cameraDevice();
  if (tracker.hasObjectTracker()) tracker.StopObjectTracker();
  camera.Stop();
  camera.Deinit();
  // A stopped camera has its torch off: the flag follows.
  mFlashTorchEnabled = false;
  if (!camera.Init()) {
    world().log().Write("Failed to initialize the camera.");
    return false;
  }
  if (!camera.Start()) {
    world().log().Write("Failed to start the camera.");
    return false;
  }
  // A started camera is in its default focus: the wanted one is asked for again.
  SetWantedFocus();
  // With no object tracker to start, a running camera is already success.
  if (!tracker.hasObjectTracker()) return true;
  if (tracker.StartObjectTracker()) return true;
  world().log().Write("Failed to restart the Object Tracker.");
  return false;
}

void CameraSettingsCustom::TogglePanel() {
  // Does nothing when the handle gives no panel.
  if (GameObject* p = panel.get()) p->SetActive(!p->activeSelf());
}

void CameraSettingsCustom::OnPaused(bool paused) {
  // A resume asks for the focus again only once the tracker has started. The torch is not turned
  // back on: its flag stays false from the pause.
  if (!paused && mTrackerStarted) {
    SetWantedFocus();
    return;
  }
  mFlashTorchEnabled = false;  // the device turns the torch off while paused
}

void CameraSettingsCustom::Bind(TypeBuilder<CameraSettingsCustom>& t) {
  t.Base<Behaviour>()
      .Field("flashSwitch", &CameraSettingsCustom::flashSwitch)
      .Field("autofocusSwitch", &CameraSettingsCustom::autofocusSwitch)
      .Field("panel", &CameraSettingsCustom::panel)
      .Op("TogglePanel", &CameraSettingsCustom::TogglePanel)
      .State("mTrackerStarted", &CameraSettingsCustom::mTrackerStarted)
      .State("mAutofocusEnabled", &CameraSettingsCustom::mAutofocusEnabled)
      .State("mFlashTorchEnabled", &CameraSettingsCustom::mFlashTorchEnabled)
      .Op("SwitchFlashTorch", &CameraSettingsCustom::SwitchFlashTorch)
      .Op("SwitchAutofocus", &CameraSettingsCustom::SwitchAutofocus)
      .Op("TriggerAutofocusEvent", &CameraSettingsCustom::TriggerAutofocusEvent)
      .Op("RestartCamera", &CameraSettingsCustom::RestartCamera)
      .Op("IsFlashTorchEnabled", &CameraSettingsCustom::IsFlashTorchEnabled)
      .Op("IsAutofocusEnabled", &CameraSettingsCustom::IsAutofocusEnabled);
}

}  // namespace gemar
