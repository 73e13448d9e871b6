/*
 * Answers camera requests and keeps the resulting state. Torch and focus ask the attached control
 * first and fall back to the profile; init, de-init, start and stop use the profile alone. A
 * refused torch, focus, de-init, start or stop leaves the state unchanged, and refusals are traced
 * as well.
 */
#include "platform/ar/camera_device.h"

#include "platform/core/trace.h"

namespace gemar {

namespace {
constexpr std::pair<FocusMode, const char*> kFocusNames[] = {{FocusMode::Normal, "normal"},
                                                             {FocusMode::TriggerAuto, "trigger_auto"},
                                                             {FocusMode::ContinuousAuto, "continuous_auto"},
                                                             {FocusMode::Infinity, "infinity"},
                                                             {FocusMode::Macro, "macro"}};
}

const char* FocusModeName(FocusMode mode) {
  for (auto& [m, n] : kFocusNames)
    if (m == mode) return n;
  return "?";
}

bool FocusModeFromName(const std::string& name, FocusMode& out) {
  for (auto& [m, n] : kFocusNames)
    if (name == n) {
      out = m;
      return true;
    }
  return false;
}

// A name missing from the profile counts as available; only an explicit false refuses.
bool CameraDevice::Can(const std::string& name) const {
  auto it = profile_.find(name);
  return it == profile_.end() || it->second;
}

bool CameraDevice::SetFlashTorchMode(bool on) {
  // No control and a control without a torch both give nullopt, which hands the question to the
  // profile. A real false is an answer and stands, whatever the profile says.
  std::optional<bool> real = control_ ? control_->SetTorch(on) : std::nullopt;
  bool ok = real ? *real : Can("torch");
  if (ok) torch_ = on;
  trace_.Add("torch", {{"on", on}, {"answer", ok}});
  return ok;
}

bool CameraDevice::SetFocusMode(FocusMode mode) {
  std::optional<bool> real = control_ ? control_->SetFocus(mode) : std::nullopt;
  // The capability name is built from the mode: Macro asks for "focus_macro".
  bool ok = real ? *real : Can(std::string("focus_") + FocusModeName(mode));
  if (ok) focus_ = mode;
  trace_.Add("focus", {{"mode", std::string(FocusModeName(mode))}, {"answer", ok}});
  return ok;
}

// Init / de-init / start / stop are answered from the profile and traced
// (kind `camera`); a de-initialised camera has its torch off.
bool CameraDevice::Answer(const char* op, bool ok) {
  trace_.Add("camera", {{"op", std::string(op)}, {"answer", ok}});
  return ok;
}

// The assignment is deliberate: a refused init also clears initialised_, so Start fails until an
// Init succeeds.
bool CameraDevice::Init() { return Answer("init", initialised_ = Can("init")); }
bool CameraDevice::Deinit() {
  bool ok = Can("deinit");
  if (ok) {
    initialised_ = running_ = false;
    torch_ = false;
  }
  return Answer("deinit", ok);
}
bool CameraDevice::Start() {
  bool ok = Can("start") && initialised_;
  if (ok) running_ = true;
  return Answer("start", ok);
}
bool CameraDevice::Stop() {
  bool ok = Can("stop");
  if (ok) running_ = false;
  return Answer("stop", ok);
}

}  // namespace gemar
