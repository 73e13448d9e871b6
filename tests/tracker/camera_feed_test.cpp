// The engine side of the tracker: virtual-button reports reach the handlers of
// the buttons under the reported marker (not disabled or inactive ones), the
// camera device answers from a real camera's controls where it has them, and
// the camera feed turns video into the same reports a scenario queues.
#include <gtest/gtest.h>

#include "platform/ar/camera/camera_feed.h"
#include "platform/ar/camera_device.h"
#include "platform/ar/tracker.h"
#include "platform/ar/virtual_button.h"
#include "platform/render/camera.h"
#include "tests/support/expect_vec.h"
#include "tests/support/test_world.h"
#include "tests/tracker/tracker_support.h"

namespace gemar::testing {
namespace {

// Reports enter a TestWorld and the tests compare what comes out: the handlers called, the answers
// given and the poses set. The Buttons fixture queues button reports by hand and collects the
// handler calls in one list, so order and repeats show as well. The device test puts a fake
// control in front of the capability profile. The last test replaces hand-made reports with
// rendered video, which goes through the feed and the tracker before the world's next frame
// delivers the result.
class Buttons : public ::testing::Test {
 protected:
  void SetUp() override {
    marker = t.Make("ImageTarget");
    t.Add<ImageTarget>(marker);
    left = Button("Left", marker);
    // Right sits one level deeper than Left, so a report must reach buttons below the marker's
    // direct children. The holder can also be switched off without touching the marker.
    right = Button("Right", t.Make("Holder", marker));
  }
  VirtualButton* Button(const std::string& name, GameObject* parent) {
    auto* vb = t.Add<VirtualButton>(t.Make(name, parent));
    vb->buttonName = name;
    // The button is the owner of its own handlers, which is why a test can later drop them with
    // RemoveHandler(left).
    vb->AddHandler(vb, [this](VirtualButton& b) { heard.push_back(b.buttonName + "+"); },
                   [this](VirtualButton& b) { heard.push_back(b.buttonName + "-"); });
    return vb;
  }
  // A queued report is delivered by a frame, hence the Step; each call is thus a frame of its own.
  void Report(const std::string& target, const std::string& button, bool pressed) {
    t.world.tracker().Queue(VirtualButtonReport{target, button, pressed});
    t.Step();
  }
  TestWorld t;
  GameObject* marker;
  VirtualButton* left;
  VirtualButton* right;
  std::vector<std::string> heard;
};

TEST_F(Buttons, PressAndReleaseReachTheButtonsHandlersOnce) {
  Report("ImageTarget", "Left", true);
  Report("ImageTarget", "Left", true);   // the same state again: nothing
  Report("", "Right", true);             // no target: every marker
  Report("ImageTarget", "Left", false);
  Report("Elsewhere", "Right", false);   // another marker's button
  // Five reports leave three entries: the repeated press and the release meant for another marker
  // add nothing, so Right is still pressed at the end.
  EXPECT_EQ((std::vector<std::string>{"Left+", "Right+", "Left-"}), heard);
  EXPECT_FALSE(left->pressed());
  EXPECT_TRUE(right->pressed());
}

TEST_F(Buttons, DisabledOrInactiveButtonsReportNothingAndComeBackReleased) {
  Report("ImageTarget", "Left", true);
  // Disabling releases the button silently: pressed() turns false, but no "Left-" is heard.
  left->SetEnabled(false);
  EXPECT_FALSE(left->pressed());
  Report("ImageTarget", "Left", false);
  Report("ImageTarget", "Left", true);
  // Switches off the holder, so Right is inactive through its parent while its own enabled flag is
  // untouched.
  right->gameObject().transform().parent()->gameObject().SetActive(false);
  Report("ImageTarget", "Right", true);
  EXPECT_EQ((std::vector<std::string>{"Left+"}), heard);
  left->SetEnabled(true);
  Report("ImageTarget", "Left", true);
  EXPECT_EQ((std::vector<std::string>{"Left+", "Left+"}), heard) << "released while disabled, so this is a new press";
}

TEST_F(Buttons, HandlersEndWithTheirOwner) {
  GameObject* listener = t.Make("Listener");
  left->AddHandler(listener, [this](VirtualButton&) { heard.push_back("listener"); }, nullptr);
  Report("ImageTarget", "Left", true);
  Report("ImageTarget", "Left", false);  // no release handler: nothing for it
  t.world.Destroy(listener);
  // Lets the destruction take effect before the next press, which then reaches only the button's
  // own handler.
  t.Step();
  Report("ImageTarget", "Left", true);
  EXPECT_EQ((std::vector<std::string>{"Left+", "listener", "Left-", "Left+"}), heard);
  left->RemoveHandler(left);
  Report("ImageTarget", "Left", false);
  // Still the four entries from above: with its handler removed, the release adds no "Left-".
  EXPECT_EQ(4u, heard.size());
}

// Stands in for a camera's controls. An empty optional means the camera has no such control and
// leaves the answer to the profile; true or false is the camera's own answer and overrides it.
// Both fields start empty, and of the focus modes only ContinuousAuto can be answered.
class FakeControl : public CameraControl {
 public:
  std::optional<bool> SetTorch(bool on) override { return torch; }
  std::optional<bool> SetFocus(FocusMode mode) override {
    if (mode == FocusMode::ContinuousAuto) return focus;
    return std::nullopt;
  }
  std::optional<bool> torch, focus;
};

TEST(CameraDeviceControl, ARealCameraAnswersWhatItCanAndTheProfileTheRest) {
  TestWorld t;
  CameraDevice& device = t.world.cameraDevice();
  device.SetCapability("torch", true);
  device.SetCapability("focus_trigger_auto", false);
  auto control = std::make_shared<FakeControl>();
  control->focus = false;  // the driver refuses continuous autofocus
  device.SetControl(control);
  EXPECT_TRUE(device.SetFlashTorchMode(true)) << "no torch control: the profile says yes";
  // Changed after SetControl and still seen, because the device shares this object and asks it on
  // each call.
  control->torch = false;
  EXPECT_FALSE(device.SetFlashTorchMode(true)) << "the camera says no";
  EXPECT_FALSE(device.SetFocusMode(FocusMode::ContinuousAuto));
  EXPECT_FALSE(device.SetFocusMode(FocusMode::TriggerAuto)) << "from the profile";
  EXPECT_TRUE(device.SetFocusMode(FocusMode::Normal));
  // The trace holds each answer as given, whether it came from the camera or the profile. It is
  // read before the control is removed, so the last torch call is not in these lists.
  EXPECT_EQ((std::vector<std::string>{"true", "false"}), t.Texts("torch", "answer"));
  EXPECT_EQ((std::vector<std::string>{"false", "false", "true"}), t.Texts("focus", "answer"));
  device.SetControl(nullptr);
  // Without a control the profile's torch entry, still true, answers again, also for switching
  // off.
  EXPECT_TRUE(device.SetFlashTorchMode(false));
}

TEST(CameraFeed, VideoBecomesMarkerAndButtonReports) {
  TestWorld t;
  GameObject* cam = t.Make("ARCamera");
  cam->tag = "MainCamera";
  t.Add<Camera>(cam);
  GameObject* marker = t.Make("ImageTarget");
  auto* target = t.Add<ImageTarget>(marker);
  auto* other = t.Add<ImageTarget>(t.Make("OtherMarker"));
  // Gives this target a picture the video never shows, so its subscriber fails the test if it is
  // called at all.
  other->marker = "another picture";
  std::vector<std::string> statuses;
  target->Subscribe(target, [&](TrackingStatus s) { statuses.push_back(EnumName(s)); });
  other->Subscribe(other, [&](TrackingStatus) { ADD_FAILURE() << "a marker of another picture hears nothing"; });
  auto* vb = t.Add<VirtualButton>(t.Make("Left", marker));
  vb->buttonName = "Left";
  vb->rect = Vec4(0.05f, 0.72f, 0.15f, 0.2f);
  std::vector<std::string> presses;
  vb->AddHandler(vb, [&](VirtualButton&) { presses.push_back("+"); }, [&](VirtualButton&) { presses.push_back("-"); });

  CameraTracker tracker(TestMarker());
  CameraFeed feed(t.world, tracker);
  Sequence seq = MakeSequence("buttons", 21);  // free, then a finger on Left
  SyntheticVideo video(TestMarker());
  for (size_t i = 0; i < seq.frames.size(); ++i) {
    // Feed comes before Step so that the frame's reports are queued when the world runs. Step also
    // moves the time on, so each picture gets a later time stamp.
    feed.Feed(video.Render(seq, i), t.world.time().time);
    t.Step();
  }
  // Fatal, because the next lines read the first and last entries. Only those two are fixed; the
  // statuses between them may vary.
  ASSERT_GE(statuses.size(), 2u);
  EXPECT_EQ("detected", statuses[0]);
  EXPECT_EQ("tracked", statuses.back());
  // The pose is worked out from pictures, so the tolerance is ten times the usual 1e-4.
  ExpectVec(seq.frames.back().pose.position, marker->transform().position(), 1e-3f);
  // Exactly one press and one release over the whole video: a flickering detection would add
  // pairs.
  EXPECT_EQ((std::vector<std::string>{"+", "-"}), presses);
}

}  // namespace
}  // namespace gemar::testing
