// The simulated gem: the marker pose that an orbit of the phone gives, checked
// through the tracker (a camera placed on the orbit sees the marker land on the
// gem, unturned), the orbit's limits, the tracked / lost toggle and when
// reports are queued.
#include <gtest/gtest.h>

#include "app/player/simulated_gem.h"
#include "platform/render/camera.h"
#include "tests/support/expect_vec.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

TEST(SimulatedGem, StraightOnTheMarkerIsAheadAndUnturned) {
  RelativePose pose = MarkerPoseFromOrbit({0, 0, 0.5f});
  ExpectVec({0, 0, 0.5f}, pose.position);
  ExpectVec({0, 0, 0}, pose.rotation);
  // Looking down at 60 degrees, the gem is tipped back towards the camera by as much.
  ExpectVec({300, 0, 0}, MarkerPoseFromOrbit({0, 60, 0.35f}).rotation, 1e-3f);
}

TEST(SimulatedGem, TheTrackerPutsTheMarkerOnTheGemForAnyOrbit) {
  const GemOrbit orbits[] = {{0, 60, 0.35f}, {90, 30, 0.5f}, {200, -20, 1.2f}, {315, 85, 0.1f}};
  for (const GemOrbit& o : orbits) {
    TestWorld t;
    GameObject* cam = t.Make("ARCamera");
    cam->tag = "MainCamera";
    t.Add<Camera>(cam);
    // The phone where the orbit says: the gem at the world origin, straight ahead.
    Quat turn = math::Euler({o.pitch, o.yaw, 0});
    cam->transform().SetRotation(turn);
    cam->transform().SetPosition(-math::ForwardOf(turn) * o.distance);
    GameObject* marker = t.Make("ImageTarget");
    t.Add<ImageTarget>(marker);
    marker->transform().SetPosition({5, 5, 5});

    SimulatedGem gem;
    gem.SetOrbit(o);
    gem.SetStatus(TrackingStatus::Tracked);
    ASSERT_TRUE(gem.QueueIfChanged(t.world.tracker()));
    t.Step();
    std::string what = "orbit yaw " + std::to_string(o.yaw) + " pitch " + std::to_string(o.pitch);
    ExpectVec({0, 0, 0}, marker->transform().position(), 1e-4f, what);
    ExpectVec({0, 0, 1}, math::ForwardOf(marker->transform().rotation()), 1e-4f, what);
    ExpectVec({0, 1, 0}, math::UpOf(marker->transform().rotation()), 1e-4f, what);
    EXPECT_EQ(TrackingStatus::Tracked, marker->GetComponent<ImageTarget>()->status());
  }
}

TEST(SimulatedGem, TheOrbitKeepsItsLimits) {
  SimulatedGem gem;
  gem.Turn(-30, 200);
  EXPECT_FLOAT_EQ(330, gem.orbit().yaw);
  EXPECT_FLOAT_EQ(kMaxPitch, gem.orbit().pitch);
  gem.Turn(400, -500);
  EXPECT_NEAR(10, gem.orbit().yaw, 1e-3);
  EXPECT_FLOAT_EQ(kMinPitch, gem.orbit().pitch);
  float before = gem.orbit().distance;
  gem.Zoom(1);
  EXPECT_NEAR(before * 0.9f, gem.orbit().distance, 1e-5);
  gem.Zoom(100);
  EXPECT_FLOAT_EQ(kMinDistance, gem.orbit().distance);
  gem.Zoom(-100);
  EXPECT_FLOAT_EQ(kMaxDistance, gem.orbit().distance);
}

TEST(SimulatedGem, ToggleGoesBackToTheLastStatusSeen) {
  SimulatedGem gem;
  EXPECT_EQ(TrackingStatus::NoPose, gem.status());
  gem.ToggleTracked();
  EXPECT_EQ(TrackingStatus::Tracked, gem.status());
  gem.SetStatus(TrackingStatus::Limited);
  gem.ToggleTracked();
  EXPECT_EQ(TrackingStatus::NoPose, gem.status());
  gem.ToggleTracked();
  EXPECT_EQ(TrackingStatus::Limited, gem.status());
  gem.SetStatus(TrackingStatus::NoPose);
  gem.ToggleTracked();
  EXPECT_EQ(TrackingStatus::Limited, gem.status());
}

TEST(SimulatedGem, OneReportPerChangeAndNoPoseWhenLost) {
  TestWorld t;
  SimulatedGem gem;
  Tracker& tracker = t.world.tracker();
  EXPECT_TRUE(gem.QueueIfChanged(tracker));  // the first report: the gem out of view
  EXPECT_FALSE(gem.Report().hasPose);
  EXPECT_FALSE(gem.QueueIfChanged(tracker));
  gem.Turn(10, 0);  // moving the phone while the gem is lost tells nothing
  EXPECT_FALSE(gem.QueueIfChanged(tracker));
  gem.SetStatus(TrackingStatus::ExtendedTracked);
  EXPECT_TRUE(gem.QueueIfChanged(tracker));
  MarkerReport r = gem.Report();
  EXPECT_TRUE(r.hasPose);
  EXPECT_EQ("", r.target);
  gem.Turn(10, 0);
  EXPECT_TRUE(gem.QueueIfChanged(tracker));
  gem.MarkChanged();  // a new scene
  EXPECT_TRUE(gem.QueueIfChanged(tracker));
  gem.SetTarget("Markers/Second");
  EXPECT_TRUE(gem.QueueIfChanged(tracker));
  EXPECT_EQ("Markers/Second", gem.Report().target);
}

}  // namespace
}  // namespace gemar::testing
