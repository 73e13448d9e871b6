// Routines: what they wait for, when they resume, and how they end.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/probe.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

// The three kinds of wait that Waiter can be told to use.
enum class Wait { Frame, Seconds, Fixed };

// Waits `times` times and writes down the frame of each resumption.
Routine Waiter(Probe* p, Wait kind, float seconds, int times, std::vector<int64_t>* frames) {
  for (int i = 0; i < times; ++i) {
    if (kind == Wait::Frame) co_await NextFrame{};
    else if (kind == Wait::Seconds) co_await WaitForSeconds{seconds};
    else co_await WaitForFixedUpdate{};
    // The frame number goes to the caller's vector, which must outlive the routine.
    frames->push_back(p->world().time().frameCount);
  }
}

Routine DestroysItsObject(Probe* p, bool immediate) {
  co_await NextFrame{};
  p->Note("Destroying");
  if (immediate) p->world().DestroyImmediate(&p->gameObject());
  else p->world().Destroy(&p->gameObject());
  // The destruction does not cut the routine off in the middle: it runs on to its next wait and
  // ends there.
  p->Note("StillRunning");
  co_await NextFrame{};
  p->Note("Unreachable");
}

Routine StopsItself(Probe* p) {
  co_await NextFrame{};
  p->Note("Stopping");
  // The stop goes by name, so the routine has to be started under the name Self.
  p->StopCoroutine("Self");
  co_await NextFrame{};
  p->Note("Unreachable");
}

class Routines : public ::testing::Test {
 protected:
  void SetUp() override { Probe::Reset(); }
  void TearDown() override { Probe::Reset(); }
  // Counts the journal entries equal to the given one, written as the object's name, a dot and the
  // step.
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(Probe::Journal().begin(), Probe::Journal().end(), entry));
  }
  TestWorld t{ProbeRegistry()};
};

TEST_F(Routines, ResumeInALaterFrameThanTheWaitBegan) {
  struct Case {
    const char* what;
    Wait kind;
    float seconds;
    float dt;
    const char* startIn;  // the step the routine starts in
    std::vector<int64_t> frames;
  } cases[] = {
      {"next frame, from Update", Wait::Frame, 0, 0.25f, "Update", {2, 3, 4}},
      {"next frame, from Start", Wait::Frame, 0, 0.25f, "Start", {2, 3, 4}},
      {"zero seconds", Wait::Seconds, 0, 0.25f, "Update", {2, 3, 4}},
      {"half a second in quarter frames", Wait::Seconds, 0.5f, 0.25f, "Update", {3, 5, 7}},
      {"a second in half-second frames", Wait::Seconds, 1, 0.5f, "Update", {3, 5, 7}},
      // Fixed steps of 0.125 s in frames of 0.0625 s: a step every second frame.
      {"fixed step, from Update", Wait::Fixed, 0, 0.0625f, "Update", {2, 4, 6}},
      // Frames of 0.25 s hold two fixed steps: the wait that began in the first
      // step of a frame does not end in its second one.
      {"fixed step, from FixedUpdate", Wait::Fixed, 0, 0.25f, "FixedUpdate", {2, 3, 4}},
  };
  // A new world for each row, so that frame numbers begin at 1 again. With half a second in
  // quarter frames, the routine starts in frame 1 at 0.25 and resumes at 0.75, which is frame 3,
  // then in 5 and 7.
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Probe::Reset();
    TestWorld w(ProbeRegistry());
    // The fixed step and the frame lengths are binary fractions, so their sums are exact and no
    // step slips into a neighbouring frame through rounding.
    w.world.time().fixedDeltaTime = 0.125f;
    Probe* p = w.Add<Probe>(w.Make("P"));
    std::vector<int64_t> frames;
    p->on[c.startIn] = [&](Probe& self) {
      // The hook removes itself, or a further routine would start in each frame and write to the
      // same vector.
      self.on.erase(c.startIn);
      self.StartCoroutine(Waiter(&self, c.kind, c.seconds, 3, &frames));
    };
    // Eight frames reach past the last resumption in the table, frame 7.
    for (int i = 0; i < 8; ++i) w.Step(1, c.dt);
    EXPECT_EQ(c.frames, frames);
  }
}

TEST_F(Routines, RunToTheirFirstWaitWhenStarted) {
  Probe* p = t.Add<Probe>(t.Make("P"));
  p->StartCoroutine(p->Ticks());
  // The first tick is written inside StartCoroutine, before a frame has run.
  EXPECT_EQ(1, Count("P.Tick"));
  t.Step();
  EXPECT_EQ(2, Count("P.Tick"));
}

TEST_F(Routines, SecondStartRunsTwoAndStopByNameEndsBoth) {
  Probe* p = t.Add<Probe>(t.Make("P"));
  p->StartCoroutine(p->Ticks(), "Ticks");
  p->StartCoroutine(p->Ticks(), "Ticks");
  p->StartCoroutine(p->Ticks(), "Other");
  t.Step();
  // Three routines tick once when started and once in the frame. Starting a second one under the
  // same name does not replace the first.
  EXPECT_EQ(6, Count("P.Tick"));
  EXPECT_EQ(3u, t.world.scheduler().RunningCount(*p));

  p->StopCoroutine("Ticks");
  // Stopping a name that no routine has changes nothing.
  p->StopCoroutine("NoSuchRoutine");
  t.Step();
  EXPECT_EQ(7, Count("P.Tick")) << "only the one named Other runs on";

  p->StopAllCoroutines();
  t.Step();
  EXPECT_EQ(7, Count("P.Tick"));
  EXPECT_EQ(0u, t.world.scheduler().RunningCount(*p));
}

TEST_F(Routines, StartedByNameThroughAnOperation) {
  GameObject* obj = t.Make("P");
  Probe* p = t.Add<Probe>(obj);
  // The operation starts the routine under its own name, which is why StopCoroutine can reach both
  // of them below.
  obj->SendMessage("Ticks");
  obj->SendMessage("Ticks");
  t.Step();
  EXPECT_EQ(4, Count("P.Tick"));
  p->StopCoroutine("Ticks");
  t.Step();
  EXPECT_EQ(4, Count("P.Tick"));
}

TEST_F(Routines, StopAllLeavesOtherBehavioursRoutines) {
  Probe* a = t.Add<Probe>(t.Make("A"));
  Probe* b = t.Add<Probe>(t.Make("B"));
  a->StartCoroutine(a->Ticks());
  b->StartCoroutine(b->Ticks());
  a->StopAllCoroutines();
  t.Step();
  // A's one tick is from its start; B has that and the frame's tick.
  EXPECT_EQ(1, Count("A.Tick"));
  EXPECT_EQ(2, Count("B.Tick"));
}

TEST_F(Routines, RoutineThatDestroysItsOwnObjectEndsThere) {
  for (bool immediate : {true, false}) {
    SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
    Probe::Reset();
    TestWorld w(ProbeRegistry());
    Probe* p = w.Add<Probe>(w.Make("P"));
    Handle<Probe> alive(p);
    p->StartCoroutine(DestroysItsObject(p, immediate));
    // More frames than the routine needs, so a resumption after its object has gone would have
    // time to show.
    w.Step(4);
    EXPECT_FALSE(alive);
    auto steps = Probe::StepsOf("P");
    // Both ways of destroying give the same picture: the routine finishes its current stretch,
    // never passes the next wait, and the object hears OnDestroy once.
    EXPECT_EQ(1, std::count(steps.begin(), steps.end(), "StillRunning"));
    EXPECT_EQ(0, std::count(steps.begin(), steps.end(), "Unreachable"));
    EXPECT_EQ(1, std::count(steps.begin(), steps.end(), "OnDestroy"));
  }
}

TEST_F(Routines, RoutineThatStopsItselfEndsAtItsNextWait) {
  Probe* p = t.Add<Probe>(t.Make("P"));
  p->StartCoroutine(StopsItself(p), "Self");
  t.Step(4);
  EXPECT_EQ(1, Count("P.Stopping"));
  EXPECT_EQ(0, Count("P.Unreachable"));
  // The routine is off the scheduler's list as well, not merely kept from resuming.
  EXPECT_EQ(0u, t.world.scheduler().RunningCount(*p));
}

TEST_F(Routines, InactiveObjectCannotStartOne) {
  GameObject* obj = t.Make("Sleeper");
  Probe* p = t.Add<Probe>(obj);
  obj->SetActive(false);
  // The start is refused with a log line and not put off: activating the object afterwards brings
  // no tick, not even the one a routine normally writes at its start.
  p->StartCoroutine(p->Ticks(), "Ticks");
  obj->SetActive(true);
  t.Step(2);
  EXPECT_EQ(0, Count("Sleeper.Tick"));
  auto logs = t.Logs();
  ASSERT_EQ(1u, logs.size());
  EXPECT_NE(std::string::npos, logs[0].find("couldn't be started")) << logs[0];
  EXPECT_NE(std::string::npos, logs[0].find("'Sleeper' is inactive")) << logs[0];
}

TEST_F(Routines, DestroyedBehaviourEndsItsRoutines) {
  GameObject* obj = t.Make("P");
  Probe* p = t.Add<Probe>(obj);
  p->StartCoroutine(p->Ticks());
  // Only the component is destroyed. Its routine ends with it although the object stays alive and
  // active.
  t.world.Destroy(p);
  t.Step(3);
  EXPECT_EQ(2, Count("P.Tick")) << "one at the start, one in the frame it was destroyed";
  EXPECT_TRUE(obj->alive());
}

}  // namespace
}  // namespace gemar::testing
