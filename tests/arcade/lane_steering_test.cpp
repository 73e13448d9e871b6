// Steering the collector across the lanes of the run by on-screen buttons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "games/arcade/lane_steering.h"
#include "tests/arcade/arcade_world.h"

namespace gemar::testing {
namespace {

// Moves a collector over three lanes with the button handlers and compares its world position with
// that of the lane it should be on. Moves past either edge leave it on the outer lane.
TEST(LaneSteering, MovesTheCollectorToALaneAndStopsAtTheEdges) {
  ArcadeWorld w;
  GameObject* run = w.Make("Run");
  run->transform().SetPosition({0, 1, 2});
  GameObject* collector = w.Make("Collector", run);
  std::vector<Handle<GameObject>> lanes;
  for (float x : {-1.0f, 0.0f, 1.0f}) {
    GameObject* lane = w.Make("Lane", run);
    lane->transform().localPosition = {x, 0, -0.5f};
    lanes.push_back(lane);
  }
  auto* steering = w.Add<LaneSteering>(w.Make("Steering"));
  steering->collector = collector;
  steering->lanes = lanes;
  steering->startLane = 1;
  w.Step();
  // Lane 1 is at (0, 0, -0.5) under a parent at (0, 1, 2), which gives (0, 1, 1.5) in the world.
  ExpectVec({0, 1, 1.5f}, collector->transform().position(), "starts in its lane");

  // `op` is the button handler to call and `lane` the index expected after it.
  struct Move {
    void (LaneSteering::*op)();
    int lane;
  } moves[] = {{&LaneSteering::MoveLeft, 0}, {&LaneSteering::MoveLeft, 0}, {&LaneSteering::MoveRight, 1},
               {&LaneSteering::MoveRight, 2}, {&LaneSteering::MoveRight, 2}};
  for (auto& m : moves) {
    (steering->*m.op)();
    EXPECT_EQ(m.lane, steering->currentLane());
    ExpectVec(lanes[static_cast<size_t>(m.lane)]->transform().position(), collector->transform().position());
  }
  // Indices out of range are clamped: 7 becomes 2 and -3 becomes 0, with nothing logged.
  steering->MoveToLane(7);
  EXPECT_EQ(2, steering->currentLane());
  steering->MoveToLane(-3);
  EXPECT_EQ(0, steering->currentLane());
  EXPECT_TRUE(w.Logs().empty());
}

TEST(LaneSteering, WithoutLanesItSaysSo) {
  ArcadeWorld w;
  auto* steering = w.Add<LaneSteering>(w.Make("Steering"));
  steering->collector = w.Make("Collector");
  w.Step();
  steering->MoveRight();
  // Exactly one message, although both a frame and a move ran without lanes.
  EXPECT_THAT(w.Logs(), ::testing::ElementsAre("LaneSteering on \"Steering\": lanes is empty"));
}

}  // namespace
}  // namespace gemar::testing
