// Camera settings per device profile: the log lines, the flags and the focus
// requests of each operation, the pause reactions, and the restart.
#include <gtest/gtest.h>

#include "ar/camera_settings_custom.h"
#include "platform/ar/camera_device.h"
#include "platform/ar/tracker.h"
#include "platform/device/device.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

// A world with one CameraSettingsCustom on a device that lacks the named capabilities. These and
// the marker setting are in place before the component is added, so it never sees another profile.
// The tracker has not reported its start yet; tests that need that queue it themselves.
struct Cam {
  explicit Cam(const std::vector<std::string>& missing = {}, bool markers = true) {
    for (auto& m : missing) t.world.cameraDevice().SetCapability(m, false);
    t.world.tracker().SceneLoaded(markers);
    settings = t.Add<CameraSettingsCustom>(t.Make("Camera"));
    t.Step();
  }
  // The requested focus modes, oldest first, so back() is the latest request and a growing size
  // shows a new one.
  std::vector<std::string> Focus() { return t.Texts("focus", "mode"); }
  TestWorld t;
  // Owned by the world in t, so it is valid only until its object is destroyed.
  CameraSettingsCustom* settings;
};

TEST(CameraSettingsCustom, TrackerStartAndSwitchesPerProfile) {
  struct Case {
    const char* name;
    std::vector<std::string> missing;
    const char* startLog;
    bool autofocus;
    const char* torchLog;
    bool torch;
  } cases[] = {
      {"everything", {}, "Successfully enabled continuous autofocus.", true, "Successfully turned flash True", true},
      {"no torch", {"torch"}, "Successfully enabled continuous autofocus.", true, "Failed to set the flash torch True", false},
      {"no continuous autofocus", {"focus_continuous_auto"},
       "Failed to enable continuous autofocus, switching to normal focus mode", false, "Successfully turned flash True", true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Cam cam(c.missing);
    // The start is only queued here and reaches the component in the next step.
    cam.t.world.tracker().QueueStarted();
    cam.t.Step();
    EXPECT_EQ(c.startLog, cam.t.Logs().back());
    EXPECT_EQ(c.autofocus, cam.settings->IsAutofocusEnabled());
    // The flag follows what the device answers and not what was asked: without a torch, switching
    // it on logs the failure and leaves the flag false.
    cam.settings->SwitchFlashTorch(true);
    EXPECT_EQ(c.torchLog, cam.t.Logs().back());
    EXPECT_EQ(c.torch, cam.settings->IsFlashTorchEnabled());
    cam.settings->SwitchAutofocus(false);
    EXPECT_EQ("Disabling continuous autofocus (enabling normal focus mode).", cam.t.Logs().back());
    EXPECT_FALSE(cam.settings->IsAutofocusEnabled());
    EXPECT_EQ("normal", cam.Focus().back());
  }
}

TEST(CameraSettingsCustom, TriggeredFocusReturnsToTheWantedModeAfterOneAndAHalfSeconds) {
  struct Case {
    bool continuous;
    const char* after;
  } cases[] = {{true, "continuous_auto"}, {false, "normal"}};
  for (auto& c : cases) {
    // Without continuous autofocus the start falls back to normal focus, and that becomes the mode
    // to return to.
    Cam cam(c.continuous ? std::vector<std::string>{} : std::vector<std::string>{"focus_continuous_auto"});
    cam.t.world.tracker().QueueStarted();
    cam.t.Step();
    size_t before = cam.Focus().size();
    cam.settings->TriggerAutofocusEvent();
    EXPECT_EQ("trigger_auto", cam.Focus().back());
    // Checked on both sides of 1.5 s: after 1.4 s the trigger is still the only new request, and
    // at 1.6 s the wanted mode has been asked for again.
    cam.t.Wait(1.4f);
    EXPECT_EQ(before + 1, cam.Focus().size());
    cam.t.Wait(0.2f);
    EXPECT_EQ(c.after, cam.Focus().back());
  }
}

TEST(CameraSettingsCustom, PauseClearsTheTorchFlagAndResumeRestoresTheFocus) {
  Cam cam;
  cam.t.world.device().SetPaused(true);
  cam.t.Step();
  cam.t.world.device().SetPaused(false);
  cam.t.Step();
  EXPECT_TRUE(cam.Focus().empty()) << "the tracker had not started: no focus change";
  cam.t.world.tracker().QueueStarted();
  cam.t.Step();
  cam.settings->SwitchFlashTorch(true);
  cam.t.world.device().SetPaused(true);
  cam.t.Step();
  EXPECT_FALSE(cam.settings->IsFlashTorchEnabled());
  // Counted after the pause, so the one request expected below can only come from the resume.
  size_t before = cam.Focus().size();
  cam.t.world.device().SetPaused(false);
  cam.t.Step();
  EXPECT_EQ(before + 1, cam.Focus().size());
  EXPECT_EQ("continuous_auto", cam.Focus().back());
}

TEST(CameraSettingsCustom, RestartPerProfile) {
  struct Case {
    const char* name;
    std::vector<std::string> missing;
    bool markers;
    bool answer;
    // With nullptr the number of log lines must stay the same over the restart.
    const char* log;  // the last log line, or nullptr for none
  } cases[] = {
      {"everything", {}, true, true, nullptr},
      {"no marker tracker", {}, false, true, nullptr},
      {"camera cannot initialise", {"init"}, true, false, "Failed to initialize the camera."},
      {"camera cannot start", {"start"}, true, false, "Failed to start the camera."},
      {"tracker cannot start", {"tracker_start"}, true, false, "Failed to restart the Object Tracker."},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Cam cam(c.missing, c.markers);
    // Switched on first, so that the flag has something to lose in the restart. This writes a log
    // line itself, which is why the lines are counted only afterwards.
    cam.settings->SwitchFlashTorch(true);
    size_t logs = cam.t.Logs().size();
    // A scene without markers has no tracker to restart and still succeeds, while a tracker that
    // cannot start makes the answer false even though the camera itself can run.
    EXPECT_EQ(c.answer, cam.settings->RestartCamera());
    EXPECT_FALSE(cam.settings->IsFlashTorchEnabled()) << "a stopped camera has its torch off";
    if (c.log) EXPECT_EQ(c.log, cam.t.Logs().back());
    else EXPECT_EQ(logs, cam.t.Logs().size());
    // No tracker start was queued in this test, so the focus request comes from the restart
    // itself.
    if (c.answer) EXPECT_EQ("continuous_auto", cam.Focus().back()) << "the wanted focus again after a start";
  }
}

TEST(CameraSettingsCustom, ALeftScenesInstanceHearsNothing) {
  Cam cam;
  cam.t.world.Destroy(&cam.settings->gameObject());
  // The object goes away with this step, and its listener has to go with it.
  cam.t.Step();
  EXPECT_EQ(0u, cam.t.world.tracker().onStarted.size());
  // The start is announced all the same, to show that no focus request comes from the destroyed
  // component.
  cam.t.world.tracker().QueueStarted();
  cam.t.Step();
  EXPECT_TRUE(cam.Focus().empty());
}

}  // namespace
}  // namespace gemar::testing
