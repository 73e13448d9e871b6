// Delayed and repeating calls of a behaviour's operations by name.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/probe.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

// Probe keeps its journal in static state shared by all tests, so it is cleared on both sides of
// each one. The world is a new one per test, with its time starting at zero.
class DelayedCalls : public ::testing::Test {
 protected:
  void SetUp() override { Probe::Reset(); }
  void TearDown() override { Probe::Reset(); }
  // Frames of 0.25 s, so that due times fall on frames exactly.
  void Quarters(int frames) { t.Step(frames, 0.25f); }
  TestWorld t{ProbeRegistry()};
};

TEST_F(DelayedCalls, InvokeCallsOnceAfterItsDelay) {
  Probe* p = t.Add<Probe>(t.Make("P"));
  // A frame passes first so that the delay is seen to count from the call: 0.25 + 0.5 is due at
  // 0.75. Counted from time zero, the call would already run in the next frame.
  Quarters(1);  // time 0.25
  p->Invoke("Ping", 0.5f);
  EXPECT_TRUE(p->IsInvoking("Ping"));
  EXPECT_TRUE(p->IsInvoking());
  EXPECT_FALSE(p->IsInvoking("Count"));
  Quarters(1);
  EXPECT_EQ(0, p->pings);
  Quarters(1);  // time 0.75
  EXPECT_EQ(1, p->pings);
  EXPECT_FALSE(p->IsInvoking("Ping"));
  Quarters(4);
  EXPECT_EQ(1, p->pings);
}

TEST_F(DelayedCalls, ZeroDelayWaitsForALaterFrame) {
  Probe* p = t.Add<Probe>(t.Make("P"));
  p->on["Update"] = [](Probe& self) {
    // The hook takes itself out, so Ping is asked for once and not again in each frame.
    self.on.erase("Update");
    self.Invoke("Ping", 0);
  };
  Quarters(1);
  // The call is due at once, yet it does not run in the frame that asked for it, even though
  // delayed calls run after Update.
  EXPECT_EQ(0, p->pings);
  Quarters(1);
  EXPECT_EQ(1, p->pings);
}

TEST_F(DelayedCalls, InvokeRepeatingRunsUntilCancelled) {
  Probe* p = t.Add<Probe>(t.Make("P"));
  p->InvokeRepeating("Ping", 0.5f, 0.25f);  // at 0.5, 0.75, 1.0 ...
  Quarters(2);
  EXPECT_EQ(1, p->pings);
  Quarters(3);
  // At time 1.25 the calls of 0.5, 0.75, 1.0 and 1.25 have run.
  EXPECT_EQ(4, p->pings);
  EXPECT_TRUE(p->IsInvoking("Ping"));
  p->CancelInvoke("Ping");
  EXPECT_FALSE(p->IsInvoking("Ping"));
  Quarters(4);
  EXPECT_EQ(4, p->pings);
}

TEST_F(DelayedCalls, CancelInvokeWithoutANameEndsEveryCallOfThatBehaviour) {
  Probe* a = t.Add<Probe>(t.Make("A"));
  Probe* b = t.Add<Probe>(t.Make("B"));
  a->InvokeRepeating("Ping", 0.25f, 0.25f);
  // The operation Ticks writes A.Tick to the journal when it runs, which is what the count below
  // looks for.
  a->Invoke("Ticks", 0.25f);
  b->Invoke("Ping", 0.25f);
  a->CancelInvoke();
  EXPECT_FALSE(a->IsInvoking());
  EXPECT_TRUE(b->IsInvoking());
  Quarters(3);
  EXPECT_EQ(0, a->pings);
  EXPECT_EQ(0, std::count(Probe::Journal().begin(), Probe::Journal().end(), "A.Tick"));
  EXPECT_EQ(1, b->pings);
}

TEST_F(DelayedCalls, SameCallTwiceRunsTwiceAndCancelEndsBoth) {
  Probe* p = t.Add<Probe>(t.Make("P"));
  p->Invoke("Ping", 0.25f);
  p->Invoke("Ping", 0.25f);
  // This third call is still waiting when the cancel comes. The two frames after it pass its due
  // time of 0.5, so it would show if it had survived.
  p->Invoke("Ping", 0.5f);
  Quarters(1);
  EXPECT_EQ(2, p->pings) << "not merged";
  p->CancelInvoke("Ping");
  Quarters(2);
  EXPECT_EQ(2, p->pings);
}

TEST_F(DelayedCalls, KeepRunningOnDisabledBehavioursAndInactiveObjects) {
  GameObject* obj = t.Make("P");
  Probe* p = t.Add<Probe>(obj);
  p->InvokeRepeating("Ping", 0.25f, 0.25f);
  // Due in the second frame, when the object is already inactive, so a single call is covered as
  // well as a repeating one.
  p->Invoke("Count", 0.5f);
  p->SetEnabled(false);
  Quarters(1);
  EXPECT_EQ(1, p->pings);
  obj->SetActive(false);
  Quarters(1);
  EXPECT_EQ(2, p->pings);
  EXPECT_EQ(1, std::count(Probe::Journal().begin(), Probe::Journal().end(), "P.Count"));
  EXPECT_TRUE(p->IsInvoking("Ping"));
}

TEST_F(DelayedCalls, EndWithTheirObject) {
  GameObject* obj = t.Make("P");
  Probe* p = t.Add<Probe>(obj);
  p->InvokeRepeating("Ping", 0.25f, 0.25f);
  // Due after the object is destroyed. Together with the repeating call it shows that neither kind
  // outlives its object.
  p->Invoke("Ping", 0.5f);
  Quarters(1);
  t.world.DestroyImmediate(obj);
  Quarters(4);
  // The journal is read because the Probe itself is gone. Its one entry is the ping at 0.25.
  EXPECT_EQ(1, std::count(Probe::Journal().begin(), Probe::Journal().end(), "P.Ping"));
  EXPECT_TRUE(t.Logs().empty());
}

TEST_F(DelayedCalls, UnknownOperationWritesALogLineEachTime) {
  Probe* p = t.Add<Probe>(t.Make("P"));
  p->Invoke("NoSuchOperation", 0.25f);
  p->InvokeRepeating("AlsoMissing", 0.25f, 0.25f);
  // A wrong name is reported when the call falls due, not when it is asked for. Both calls are due
  // at 0.25 and run in the order they were asked for; the repeating one fails again at 0.5, which
  // makes three lines.
  Quarters(2);
  auto logs = t.Logs();
  ASSERT_EQ(3u, logs.size());
  EXPECT_EQ("Trying to Invoke method: Probe.NoSuchOperation couldn't be called.", logs[0]);
  EXPECT_EQ("Trying to Invoke method: Probe.AlsoMissing couldn't be called.", logs[1]);
  EXPECT_EQ(logs[1], logs[2]);
}

TEST_F(DelayedCalls, CallThatInvokesAgainChainsWithoutHarm) {
  // The usual way to repeat with a changing delay: the operation asks for
  // itself again, which adds a call while the calls are being run.
  Probe* p = t.Add<Probe>(t.Make("P"));
  p->on["Ping"] = [](Probe& self) {
    // These calls are due long after the test ends, so they pile up, 32 of them after four pings.
    // The list of waiting calls must be able to grow while it is being run.
    for (int i = 0; i < 8; ++i) self.Invoke("Count", 10);
    self.Invoke("Ping", 0.25f);
  };
  p->Invoke("Ping", 0.25f);
  Quarters(4);
  EXPECT_EQ(4, p->pings);
  EXPECT_TRUE(p->IsInvoking("Ping"));
}

TEST_F(DelayedCalls, RepeatingCallMayCancelItself) {
  Probe* p = t.Add<Probe>(t.Make("P"));
  p->on["Ping"] = [](Probe& self) {
    // The ping is counted before its hook runs, so the second call sees 2 and cancels the third.
    if (self.pings == 2) self.CancelInvoke("Ping");
  };
  p->InvokeRepeating("Ping", 0.25f, 0.25f);
  Quarters(5);
  EXPECT_EQ(2, p->pings);
}

TEST_F(DelayedCalls, LongFrameCatchesUpOnARepeatingCall) {
  Probe* p = t.Add<Probe>(t.Make("P"));
  p->InvokeRepeating("Ping", 0.25f, 0.25f);
  t.Step(1, 1.0f);
  // The calls due at 0.25, 0.5, 0.75 and 1.0 all run in the one frame; none is dropped or merged.
  EXPECT_EQ(4, p->pings);
}

}  // namespace
}  // namespace gemar::testing
