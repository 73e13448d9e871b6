// The phone's camera as the AR tracker drives it: torch, focus modes, and
// init / de-init / start / stop. Each request is answered from a capability
// profile (the scenario's `tracker:` header; by default everything succeeds)
// and torch and focus requests go into the trace. A real camera can take over
// the answers it knows (SetControl): torch and focus where its driver offers
// them; whatever it cannot say is still answered from the profile. Init,
// de-init, start and stop go into the trace too (kind `camera`).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace gemar {

class Trace;

enum class FocusMode { Normal, TriggerAuto, ContinuousAuto, Infinity, Macro };
const char* FocusModeName(FocusMode mode);  // "normal", "trigger_auto", "continuous_auto", "infinity", "macro"
bool FocusModeFromName(const std::string& name, FocusMode& out);

// The controls of a real camera. Each answers success or failure, or nothing
// when the camera has no such control (then the profile answers).
class CameraControl {
 public:
  virtual ~CameraControl() = default;
  virtual std::optional<bool> SetTorch(bool on) = 0;
  virtual std::optional<bool> SetFocus(FocusMode mode) = 0;
};

class CameraDevice {
 public:
  explicit CameraDevice(Trace& trace) : trace_(trace) {}

  // Capabilities by name: "torch", "focus_normal", "focus_trigger_auto",
  // "focus_continuous_auto", "focus_infinity", "focus_macro", "init", "deinit",
  // "start", "stop". Unnamed ones succeed.
  void SetCapability(const std::string& name, bool available) { profile_[name] = available; }
  bool Can(const std::string& name) const;
  // A real camera's controls (none: the profile answers everything).
  void SetControl(std::shared_ptr<CameraControl> control) { control_ = std::move(control); }

  bool SetFlashTorchMode(bool on);
  bool SetFocusMode(FocusMode mode);
  bool Init();
  bool Deinit();
  bool Start();
  bool Stop();
  bool torch() const { return torch_; }
  bool running() const { return running_; }
  FocusMode focusMode() const { return focus_; }
  // The app went to the background: the device turns the torch off.
  void Paused() { torch_ = false; }

 private:
  bool Answer(const char* op, bool ok);
  Trace& trace_;
  std::map<std::string, bool> profile_;
  std::shared_ptr<CameraControl> control_;
  bool torch_ = false;
  bool initialised_ = true;
  bool running_ = true;
  FocusMode focus_ = FocusMode::Normal;
};

}  // namespace gemar
