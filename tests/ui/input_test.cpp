// The input queue: events queued at any time become visible together at the
// input phase of the next frame, and each state lasts the frames it should.
#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

// One frame's view of the primary button. Down and up mark the single frame of the change, while
// held covers the time between.
struct PointerState {
  bool down, held, up;
};

// The order of the calls must match the order of the fields, since all three are bools and a swap
// would still compile.
PointerState Pointer(Input& in) { return {in.GetMouseButtonDown(0), in.GetMouseButton(0), in.GetMouseButtonUp(0)}; }

TEST(InputQueue, PointerPressHoldAndReleaseFallInTheirFrames) {
  TestWorld t;
  Input& in = t.world.input();
  // Queueing alone changes nothing visible; the state read before the step must still be empty.
  in.QueuePress({10, 20});
  PointerState before = Pointer(in);
  EXPECT_FALSE(before.down || before.held || before.up) << "nothing before the frame";
  t.Step();
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_TRUE(in.GetMouseButton(0));
  EXPECT_FALSE(in.GetMouseButtonUp(0));
  EXPECT_FALSE(in.GetMouseButtonDown(1)) << "only the primary button";
  EXPECT_EQ(Vec2(10, 20), in.mousePosition());

  // A move while pressed updates the position but must not look like a new press.
  in.QueueMove({30, 40});
  t.Step();
  EXPECT_FALSE(in.GetMouseButtonDown(0));
  EXPECT_TRUE(in.GetMouseButton(0));
  EXPECT_EQ(Vec2(30, 40), in.mousePosition());
  // With no events at all the button has to stay held, so the state is carried from frame to frame
  // and not rebuilt from the queue.
  t.Step(3);
  EXPECT_TRUE(in.GetMouseButton(0)) << "held while not released";
  EXPECT_FALSE(in.PrimaryReleasedThisFrame());

  in.QueueRelease({50, 60});
  t.Step();
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_TRUE(in.PrimaryReleasedThisFrame());
  EXPECT_FALSE(in.GetMouseButtonDown(0));
  EXPECT_EQ(Vec2(50, 60), in.mousePosition());
  // One further frame with nothing queued must clear the release, or code that reacts to it would
  // run twice.
  t.Step();
  PointerState after = Pointer(in);
  EXPECT_FALSE(after.down || after.held || after.up);
  EXPECT_FALSE(in.PrimaryReleasedThisFrame());
}

TEST(InputQueue, PressAndReleaseInOneFrameShowBothOnce) {
  TestWorld t;
  Input& in = t.world.input();
  in.QueuePress({1, 1});
  in.QueueRelease({1, 1});
  t.Step();
  // Both show in the same frame, so a tap shorter than a frame is not lost; the next step then has
  // to clear both together.
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  t.Step();
  PointerState after = Pointer(in);
  EXPECT_FALSE(after.down || after.held || after.up);
  // A release with nothing pressed is no release.
  in.QueueRelease({1, 1});
  t.Step();
  EXPECT_FALSE(in.PrimaryReleasedThisFrame());
}

TEST(InputQueue, TouchesBeginRestMoveEndAndGo) {
  TestWorld t;
  Input& in = t.world.input();
  // The second argument is the finger id. Finger 0 is also the primary pointer, which the mouse
  // queries report.
  in.QueuePress({100, 100}, 0);
  t.Step();
  ASSERT_EQ(1, in.touchCount());
  EXPECT_EQ(TouchPhase::Began, in.GetTouch(0).phase);

  in.QueuePress({500, 500}, 1);
  t.Step();
  ASSERT_EQ(2, in.touchCount());
  // The index given to GetTouch is a place in the list, not a finger id; here the two happen to
  // agree because the fingers landed in order.
  EXPECT_EQ(TouchPhase::Stationary, in.GetTouch(0).phase);
  EXPECT_EQ(TouchPhase::Began, in.GetTouch(1).phase);
  EXPECT_EQ(1, in.GetTouch(1).fingerId);

  // The finger goes from (100, 100) by way of (110, 100) to (130, 90). The delta must cover the
  // whole frame, 30 and -10, and not just the last move of 20 and -10.
  in.QueueMove({110, 100}, 0);
  in.QueueMove({130, 90}, 0);
  t.Step();
  EXPECT_EQ(TouchPhase::Moved, in.GetTouch(0).phase);
  EXPECT_EQ(Vec2(30, -10), in.GetTouch(0).deltaPosition) << "every move of the frame adds up";
  EXPECT_EQ(Vec2(130, 90), in.GetTouch(0).position);
  EXPECT_EQ(TouchPhase::Stationary, in.GetTouch(1).phase);

  t.Step();
  EXPECT_EQ(Vec2(0, 0), in.GetTouch(0).deltaPosition) << "a resting finger has no delta";

  // Finger 0 is still down, so this release must not look like the primary pointer's.
  in.QueueRelease({500, 500}, 1);
  t.Step();
  // An ended touch stays in the list for one frame so that its Ended phase can be read, and is
  // gone after the next step.
  ASSERT_EQ(2, in.touchCount());
  EXPECT_EQ(TouchPhase::Ended, in.GetTouch(1).phase);
  EXPECT_FALSE(in.PrimaryReleasedThisFrame()) << "a second finger is not the primary pointer";
  t.Step();
  EXPECT_EQ(1, in.touchCount());
}

TEST(InputQueue, KeysGoDownStayHeldAndComeUp) {
  TestWorld t;
  Input& in = t.world.input();
  in.QueueKey(KeyCode::Escape, true);
  t.Step();
  EXPECT_TRUE(in.GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(in.GetKey(KeyCode::Escape));
  EXPECT_FALSE(in.GetKeyDown(KeyCode::Space));
  in.QueueKey(KeyCode::Escape, true);  // a repeat while held is no new press
  t.Step();
  EXPECT_FALSE(in.GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(in.GetKey(KeyCode::Escape));
  // Only the release ends the hold; the repeated press above needs no second release to match it.
  in.QueueKey(KeyCode::Escape, false);
  t.Step();
  EXPECT_TRUE(in.GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(in.GetKeyDown(KeyCode::Escape));
  t.Step();
  EXPECT_FALSE(in.GetKey(KeyCode::Escape) || in.GetKeyUp(KeyCode::Escape));
  // Names map to codes by lookup, and an unknown name gives None instead of failing.
  EXPECT_EQ(KeyCode::Alpha3, KeyCodeFromName("Alpha3"));
  EXPECT_EQ(KeyCode::None, KeyCodeFromName("Nope"));
  EXPECT_STREQ("Escape", KeyCodeName(KeyCode::Escape));
}

TEST(InputQueue, WheelAddsUpForOneFrame) {
  TestWorld t;
  Input& in = t.world.input();
  // Opposite turns within a frame cancel: 1.5 - 0.5 = 1. The next frame starts from zero again,
  // unlike the pointer position, which is kept.
  in.QueueWheel(1.5f);
  in.QueueWheel(-0.5f);
  t.Step();
  EXPECT_FLOAT_EQ(1.0f, in.mouseScrollDelta());
  t.Step();
  EXPECT_FLOAT_EQ(0.0f, in.mouseScrollDelta());
}

}  // namespace
}  // namespace gemar::testing
