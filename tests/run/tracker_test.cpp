// The tracker phase: marker reports move their marker objects relative to the
// AR camera and reach the markers' subscribers; the camera device answers each
// request from its capability profile.
#include <gtest/gtest.h>

#include "platform/ar/camera_device.h"
#include "platform/ar/tracker.h"
#include "platform/device/device.h"
#include "platform/render/camera.h"
#include "tests/support/probe.h"
#include "tests/support/test_world.h"
#include "tests/support/expect_vec.h"

namespace gemar::testing {
namespace {

class TrackerReports : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe::Reset();
    GameObject* cam = t.Make("ARCamera");
    cam->tag = "MainCamera";
    camera = t.Add<Camera>(cam);
    cam->transform().SetPosition({1, 2, 3});
    cam->transform().SetEulerAngles({0, 90, 0});
    marker = t.Add<ImageTarget>(t.Make("ImageTarget"));
    marker->Subscribe(marker, [this](TrackingStatus s) { heard.push_back(EnumName(s)); });
  }
  void TearDown() override { Probe::Reset(); }
  TestWorld t{ProbeRegistry()};
  Camera* camera;
  ImageTarget* marker;
  std::vector<std::string> heard;
};

TEST_F(TrackerReports, PoseIsRelativeToTheARCamera) {
  t.Marker(TrackingStatus::Tracked, "ImageTarget", true, {0, 0, 0.4f}, {0, 180, 0});
  // The camera looks along +x (yaw 90): 0.4 ahead of it is 0.4 along x.
  ExpectVec({1.4f, 2, 3}, marker->transform().position());
  ExpectVec({0, 270, 0}, marker->transform().eulerAngles());
  EXPECT_EQ(TrackingStatus::Tracked, marker->status());
  EXPECT_EQ((std::vector<std::string>{"tracked"}), heard);

  // A report without a pose leaves the marker where it is.
  camera->transform().SetPosition({0, 0, 0});
  t.Marker(TrackingStatus::ExtendedTracked, "ImageTarget");
  ExpectVec({1.4f, 2, 3}, marker->transform().position());
  EXPECT_EQ((std::vector<std::string>{"tracked", "extended_tracked"}), heard);

  // With no AR camera the pose is a world pose.
  camera->SetEnabled(false);
  t.Marker(TrackingStatus::Tracked, "ImageTarget", true, {0, 0, 0.4f}, {0, 180, 0});
  ExpectVec({0, 0, 0.4f}, marker->transform().position());
}

TEST_F(TrackerReports, DeliveredAtTheTrackerPhaseInOrder) {
  t.world.tracker().Queue({"", TrackingStatus::Detected, false, {}, {}});
  t.world.tracker().Queue({"", TrackingStatus::NoPose, false, {}, {}});
  EXPECT_TRUE(heard.empty()) << "nothing until the frame runs";
  t.Step();
  EXPECT_EQ((std::vector<std::string>{"detected", "no_pose"}), heard);
  EXPECT_EQ(TrackingStatus::NoPose, marker->status());
}

TEST_F(TrackerReports, TargetPathPicksTheMarkerAndAnEmptyOneReachesAll) {
  GameObject* holder = t.Make("Holder");
  auto* second = t.Add<ImageTarget>(t.Make("Second", holder));
  auto* off = t.Add<ImageTarget>(t.Make("Off"));
  off->SetEnabled(false);
  std::vector<std::string> secondHeard;
  second->Subscribe(second, [&](TrackingStatus s) { secondHeard.push_back(EnumName(s)); });

  t.Marker(TrackingStatus::Limited, "Holder/Second");
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ((std::vector<std::string>{"limited"}), secondHeard);
  t.Marker(TrackingStatus::Tracked);
  EXPECT_EQ((std::vector<std::string>{"tracked"}), heard);
  EXPECT_EQ((std::vector<std::string>{"limited", "tracked"}), secondHeard);
  EXPECT_EQ(TrackingStatus::NoPose, off->status()) << "a disabled marker hears nothing";
  t.Marker(TrackingStatus::Tracked, "Nowhere");
  EXPECT_EQ(1u, heard.size());
}

TEST_F(TrackerReports, SubscriptionsEndWithTheirOwner) {
  GameObject* handler = t.Make("Handler");
  Probe* p = t.Add<Probe>(handler);
  int calls = 0;
  marker->Subscribe(p, [&](TrackingStatus) { ++calls; });
  Probe* q = t.Add<Probe>(t.Make("Other"));
  marker->Subscribe(q, [&](TrackingStatus) { ++calls; });
  marker->Unsubscribe(q);
  t.Marker(TrackingStatus::Tracked);
  EXPECT_EQ(1, calls);
  t.world.DestroyImmediate(handler);
  t.Marker(TrackingStatus::NoPose);
  EXPECT_EQ(1, calls);
  EXPECT_EQ(2u, heard.size());
}

TEST_F(TrackerReports, StartedAndPauseNotifications) {
  t.Add<Probe>(t.Make("P"));
  Probe::Journal().clear();
  std::vector<std::string> events;
  t.world.tracker().onStarted.AddListener([&] { events.push_back("started"); });
  t.world.tracker().onPause.AddListener(
      [&] { events.push_back(t.world.tracker().paused() ? "paused" : "resumed"); });
  t.world.tracker().QueueStarted();
  EXPECT_TRUE(events.empty());
  t.Step();
  t.world.device().SetPaused(true);
  t.world.device().SetPaused(true);  // no change, no news
  t.Step();
  t.world.device().SetPaused(false);
  t.Step();
  EXPECT_EQ((std::vector<std::string>{"started", "paused", "resumed"}), events);
  EXPECT_EQ(2, t.Count("pause"));
  std::vector<std::string> heardPause;
  for (auto& s : Probe::StepsOf("P"))
    if (s == "Pause" || s == "Resume") heardPause.push_back(s);
  EXPECT_EQ("Pause Resume", Joined(heardPause));
}

TEST(TrackerStarted, HeardAfterLoadingASceneWithMarkers) {
  TestWorld t{ProbeRegistry(), RepoOptions("tests/fixtures/engine")};
  int started = 0;
  t.world.tracker().onStarted.AddListener([&] { ++started; });
  ASSERT_TRUE(t.Load("First"));  // no marker object: no tracker
  t.Step();
  EXPECT_EQ(0, started);
  ASSERT_TRUE(t.Load("Marker"));
  EXPECT_EQ(0, started);  // heard at the tracker phase, not during the load
  t.Step();
  t.Step();
  EXPECT_EQ(1, started);
}

TEST(CameraDeviceProfile, AnswersEachRequestFromItsProfile) {
  struct Case {
    const char* capability;  // switched off in the profile
    bool torch, focusMacro, focusAuto, init, start;
  } cases[] = {
      {"", true, true, true, true, true},
      {"torch", false, true, true, true, true},
      {"focus_macro", true, false, true, true, true},
      {"focus_continuous_auto", true, true, false, true, true},
      {"init", true, true, true, false, false},  // not initialised: cannot start either
      {"start", true, true, true, true, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.capability);
    TestWorld t;
    CameraDevice& cam = t.world.cameraDevice();
    if (*c.capability) cam.SetCapability(c.capability, false);
    EXPECT_EQ(c.torch, cam.SetFlashTorchMode(true));
    EXPECT_EQ(c.torch, cam.torch());
    EXPECT_EQ(c.focusMacro, cam.SetFocusMode(FocusMode::Macro));
    EXPECT_EQ(c.focusMacro ? FocusMode::Macro : FocusMode::Normal, cam.focusMode());
    EXPECT_EQ(c.focusAuto, cam.SetFocusMode(FocusMode::ContinuousAuto));
    EXPECT_TRUE(cam.Stop());
    EXPECT_FALSE(cam.running());
    EXPECT_TRUE(cam.Deinit());
    EXPECT_EQ(c.init, cam.Init());
    EXPECT_EQ(c.start, cam.Start());
    EXPECT_EQ(c.start, cam.running());

    auto& events = t.world.trace().events();
    ASSERT_EQ(3u, events.size());
    EXPECT_EQ("torch", events[0].kind);
    EXPECT_EQ("true", events[0].Get("on"));
    EXPECT_EQ(c.torch ? "true" : "false", events[0].Get("answer"));
    EXPECT_EQ("focus", events[1].kind);
    EXPECT_EQ("macro", events[1].Get("mode"));
    EXPECT_EQ(c.focusMacro ? "true" : "false", events[1].Get("answer"));
    EXPECT_EQ("continuous_auto", events[2].Get("mode"));
  }
}

}  // namespace
}  // namespace gemar::testing
