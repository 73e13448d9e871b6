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

// Drives the tracker and the camera device through a TestWorld: reports are queued, the frame
// hands them to the ImageTargets, and the tests read back pose, status and what subscribers heard.
// The fixture puts the AR camera at (1, 2, 3) with a yaw of 90, and its marker writes every status
// it hears into `heard`, in order of arrival. The later tests build worlds of their own, because
// the tracker's start depends on the permission and on the scene loaded. A permission or
// capability has to be set before the load or request that consults it.
class TrackerReports : public ::testing::Test {
 protected:
  void SetUp() override {
    // Probe keeps its records in static state that outlives a test, so the fixture resets it at
    // both ends.
    Probe::Reset();
    GameObject* cam = t.Make("ARCamera");
    // Camera::main considers only cameras that carry this tag.
    cam->tag = "MainCamera";
    camera = t.Add<Camera>(cam);
    cam->transform().SetPosition({1, 2, 3});
    cam->transform().SetEulerAngles({0, 90, 0});
    marker = t.Add<ImageTarget>(t.Make("ImageTarget"));
    // The marker is the owner of its own subscription, so this one lasts as long as the marker,
    // whatever happens to the other subscribers a test adds.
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
  // Rotations combine too: the camera's yaw of 90 and the reported 180 give 270.
  ExpectVec({0, 270, 0}, marker->transform().eulerAngles());
  EXPECT_EQ(TrackingStatus::Tracked, marker->status());
  EXPECT_EQ((std::vector<std::string>{"tracked"}), heard);

  // A report without a pose leaves the marker where it is.
  camera->transform().SetPosition({0, 0, 0});
  // The camera now stands at the origin, still with its yaw of 90. A marker placed again from its
  // old report would land at (0.4, 0, 0); staying at (1.4, 2, 3) shows that only the status was
  // taken over.
  t.Marker(TrackingStatus::ExtendedTracked, "ImageTarget");
  ExpectVec({1.4f, 2, 3}, marker->transform().position());
  EXPECT_EQ((std::vector<std::string>{"tracked", "extended_tracked"}), heard);

  // With no AR camera the pose is a world pose.
  camera->SetEnabled(false);
  // The disabled camera keeps its yaw of 90, so using it would put the marker at (0.4, 0, 0). The
  // expected (0, 0, 0.4) is the reported pose taken as it stands.
  t.Marker(TrackingStatus::Tracked, "ImageTarget", true, {0, 0, 0.4f}, {0, 180, 0});
  ExpectVec({0, 0, 0.4f}, marker->transform().position());
}

// Queues directly instead of through t.Marker, so that the state between queueing and the frame
// can be examined. Both reports are delivered in one frame and neither replaces the other:
// subscribers hear both, and the status ends as that of the last.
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

  // The path runs from the root through the parents, so "Holder/Second" reaches only the child
  // marker.
  t.Marker(TrackingStatus::Limited, "Holder/Second");
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ((std::vector<std::string>{"limited"}), secondHeard);
  t.Marker(TrackingStatus::Tracked);
  EXPECT_EQ((std::vector<std::string>{"tracked"}), heard);
  EXPECT_EQ((std::vector<std::string>{"limited", "tracked"}), secondHeard);
  // Had the report to all markers reached this one, its status would now be Tracked.
  EXPECT_EQ(TrackingStatus::NoPose, off->status()) << "a disabled marker hears nothing";
  // A path that matches no marker drops the report. It does not fall back to reaching all of them,
  // so the count stays at 1.
  t.Marker(TrackingStatus::Tracked, "Nowhere");
  EXPECT_EQ(1u, heard.size());
}

TEST_F(TrackerReports, SubscriptionsEndWithTheirOwner) {
  GameObject* handler = t.Make("Handler");
  Probe* p = t.Add<Probe>(handler);
  int calls = 0;
  // The first argument is the component that owns the subscription. It ends either through
  // Unsubscribe with that owner or when the owner is destroyed, and both ways are tried here.
  marker->Subscribe(p, [&](TrackingStatus) { ++calls; });
  Probe* q = t.Add<Probe>(t.Make("Other"));
  marker->Subscribe(q, [&](TrackingStatus) { ++calls; });
  marker->Unsubscribe(q);
  t.Marker(TrackingStatus::Tracked);
  // Only p's callback ran, as q was unsubscribed before the first report.
  EXPECT_EQ(1, calls);
  t.world.DestroyImmediate(handler);
  t.Marker(TrackingStatus::NoPose);
  EXPECT_EQ(1, calls);
  // The marker's own subscription heard both reports, so losing the handler does not disturb the
  // other subscribers.
  EXPECT_EQ(2u, heard.size());
}

TEST_F(TrackerReports, StartedAndPauseNotifications) {
  t.Add<Probe>(t.Make("P"));
  Probe::Journal().clear();
  std::vector<std::string> events;
  t.world.tracker().onStarted.AddListener([&] { events.push_back("started"); });
  // One event serves both directions, so the listener has to ask paused() which of the two
  // happened.
  t.world.tracker().onPause.AddListener(
      [&] { events.push_back(t.world.tracker().paused() ? "paused" : "resumed"); });
  t.world.tracker().QueueStarted();
  // QueueStarted only puts the news in line; listeners hear it when the next frame runs.
  EXPECT_TRUE(events.empty());
  t.Step();
  t.world.device().SetPaused(true);
  t.world.device().SetPaused(true);  // no change, no news
  t.Step();
  t.world.device().SetPaused(false);
  t.Step();
  EXPECT_EQ((std::vector<std::string>{"started", "paused", "resumed"}), events);
  // One trace entry for the pause and one for the resume; the repeated SetPaused(true) adds none.
  EXPECT_EQ(2, t.Count("pause"));
  std::vector<std::string> heardPause;
  // The journal holds the probe's other steps as well, so only the two of interest are kept.
  for (auto& s : Probe::StepsOf("P"))
    if (s == "Pause" || s == "Resume") heardPause.push_back(s);
  EXPECT_EQ("Pause Resume", Joined(heardPause));
}

TEST(TrackerStarted, HeardAfterLoadingASceneWithMarkers) {
  TestWorld t{ProbeRegistry(), RepoOptions("tests/fixtures/engine")};
  int started = 0;
  // Added before either load and expected to fire after the second, so the tracker's listeners
  // have to survive a change of scene.
  t.world.tracker().onStarted.AddListener([&] { ++started; });
  ASSERT_TRUE(t.Load("First"));  // no marker object: no tracker
  t.Step();
  EXPECT_EQ(0, started);
  ASSERT_TRUE(t.Load("Marker"));
  EXPECT_EQ(0, started);  // heard at the tracker phase, not during the load
  t.Step();
  // The second frame shows that the start is announced once and not repeated each frame.
  t.Step();
  EXPECT_EQ(1, started);
}

// Without the camera permission the tracker sees nothing; it starts once the
// permission is granted after a request to initialise (or at load when granted).
TEST(TrackerPermission, StartsOnlyOnceGrantedAndAsked) {
  struct Case {
    const char* name;
    bool grantedAtLoad, ask, grantLater;
    // The number of times onStarted must have fired by the end of the case; `reports` tells
    // whether any marker report got through by then.
    int started;
    bool reports;
  } cases[] = {
      {"granted at load", true, false, false, 1, true},
      {"denied, never asked", false, false, false, 0, false},
      {"denied, asked, still denied", false, true, false, 0, false},
      {"granted later without asking", false, false, true, 0, false},
      {"asked, granted later", false, true, true, 1, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld t{ProbeRegistry(), RepoOptions("tests/fixtures/engine")};
    int started = 0;
    t.world.tracker().onStarted.AddListener([&] { ++started; });
    // Has to come before the load, because a tracker that already has the permission starts with
    // the scene and needs no request.
    t.world.device().SetPermissionGranted(c.grantedAtLoad);
    ASSERT_TRUE(t.Load("Marker"));
    std::vector<std::string> heard;
    ImageTarget* marker = t.world.FindObjectOfType<ImageTarget>(true);
    ASSERT_NE(nullptr, marker);
    marker->Subscribe(marker, [&](TrackingStatus s) { heard.push_back(EnumName(s)); });
    // Runs the first frame after the load. It is the first of the two reports counted below when
    // the permission was there from the start.
    t.Marker(TrackingStatus::Tracked);
    if (c.ask) {
      t.world.tracker().RequestInitialise();
      t.world.tracker().RequestInitialise();  // a second tap changes nothing
    }
    // A frame passes between the request and the grant, so the request must be remembered beyond
    // the frame in which it was made.
    t.Step();
    if (c.grantLater) t.world.device().SetPermissionGranted(true);
    t.Step(2);
    t.Marker(TrackingStatus::Tracked);
    EXPECT_EQ(c.started, started);
    EXPECT_EQ(c.reports, !heard.empty());
    if (c.grantedAtLoad) EXPECT_EQ(2u, heard.size()) << "the report of the first frame arrives too";
  }
}

// Reports arrive only while the camera and the object tracker run; both are traced.
TEST(TrackerPermission, StoppedCameraOrObjectTrackerSeesNothing) {
  TestWorld t{ProbeRegistry(), RepoOptions("tests/fixtures/engine")};
  ASSERT_TRUE(t.Load("Marker"));
  ImageTarget* marker = t.world.FindObjectOfType<ImageTarget>(true);
  int heard = 0;
  marker->Subscribe(marker, [&](TrackingStatus) { ++heard; });
  Tracker& tracker = t.world.tracker();
  EXPECT_TRUE(tracker.hasObjectTracker());
  // The camera keeps running here, so the missing report is due to the object tracker alone;
  // further down it is the other way round.
  EXPECT_TRUE(tracker.StopObjectTracker());
  t.Marker(TrackingStatus::Tracked);
  EXPECT_EQ(0, heard);
  EXPECT_TRUE(tracker.StartObjectTracker());
  t.Marker(TrackingStatus::Tracked);
  EXPECT_EQ(1, heard);
  EXPECT_TRUE(t.world.cameraDevice().Stop());
  t.Marker(TrackingStatus::Tracked);
  EXPECT_EQ(1, heard);
  // The lists match exactly, so they hold just the explicit calls: loading the scene leaves no
  // entry of its own.
  EXPECT_EQ((std::vector<std::string>{"stop", "start"}), t.Texts("tracker", "op"));
  EXPECT_EQ((std::vector<std::string>{"stop"}), t.Texts("camera", "op"));

  // The object tracker still exists at this point, but the profile now refuses to start it.
  t.world.cameraDevice().SetCapability("tracker_start", false);
  EXPECT_FALSE(tracker.StartObjectTracker());
  ASSERT_TRUE(t.Load("First"));  // no markers: no object tracker
  EXPECT_FALSE(tracker.hasObjectTracker());
  EXPECT_FALSE(tracker.StartObjectTracker());
}

TEST(TrackerPermission, TorchGoesOffOnPauseAndDeinit) {
  TestWorld t;
  CameraDevice& cam = t.world.cameraDevice();
  ASSERT_TRUE(cam.SetFlashTorchMode(true));
  t.world.device().SetPaused(true);
  EXPECT_FALSE(cam.torch());
  t.world.device().SetPaused(false);
  // Lit again so that Deinit has a burning torch to put out.
  ASSERT_TRUE(cam.SetFlashTorchMode(true));
  ASSERT_TRUE(cam.Deinit());
  EXPECT_FALSE(cam.torch());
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
    // A refused request must leave the torch off, so the state always matches the answer.
    EXPECT_EQ(c.torch, cam.torch());
    EXPECT_EQ(c.focusMacro, cam.SetFocusMode(FocusMode::Macro));
    // A refused mode leaves the former one in place, which is Normal on a new device.
    EXPECT_EQ(c.focusMacro ? FocusMode::Macro : FocusMode::Normal, cam.focusMode());
    EXPECT_EQ(c.focusAuto, cam.SetFocusMode(FocusMode::ContinuousAuto));
    // Stop and Deinit succeed in every row, so Init and Start afterwards are answered from a
    // device that has been shut down.
    EXPECT_TRUE(cam.Stop());
    EXPECT_FALSE(cam.running());
    EXPECT_TRUE(cam.Deinit());
    EXPECT_EQ(c.init, cam.Init());
    EXPECT_EQ(c.start, cam.Start());
    EXPECT_EQ(c.start, cam.running());

    std::vector<TraceEvent> events, camera;
    // Separates the camera's own operations from the torch and focus requests, which have their
    // own kinds. Refused requests are traced too, with the answer "false", so the counts of 4 and
    // 3 are the same in every row.
    for (auto& e : t.world.trace().events()) (e.kind == "camera" ? camera : events).push_back(e);
    ASSERT_EQ(4u, camera.size());
    EXPECT_EQ("stop deinit init start", camera[0].Get("op") + " " + camera[1].Get("op") + " " +
                                            camera[2].Get("op") + " " + camera[3].Get("op"));
    EXPECT_EQ(c.start ? "true" : "false", camera[3].Get("answer"));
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
