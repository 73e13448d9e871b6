// Routines and delayed / repeating calls of behaviours. The world resumes
// routines waiting for a frame or for seconds in the delayed-call phase, and
// routines waiting for a fixed step right after each fixed step. Entries end
// with their behaviour; a wait never resumes in the frame it began.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/run/routine.h"
#include "platform/scene/object.h"

namespace gemar {

class Behaviour;
struct Time;

class Scheduler {
 public:
  explicit Scheduler(Time& time) : time_(time) {}

  void Start(Behaviour& owner, Routine routine, std::string name);
  void Stop(const Behaviour& owner, std::string_view name);
  void StopAll(const Behaviour& owner);
  size_t RunningCount(const Behaviour& owner) const;

  void Invoke(Behaviour& owner, std::string_view op, float delay, float rate);
  void CancelInvoke(const Behaviour& owner, std::string_view op);  // "" = all of them
  bool IsInvoking(const Behaviour& owner, std::string_view op) const;

  // The delayed-call phase: due calls, then routines waiting for a frame or seconds.
  void RunFrame();
  // After a fixed step: routines waiting for it.
  void RunFixedStep();
  // A scene change or world end: everything goes.
  void Clear();

 private:
  struct Task {
    Handle<Behaviour> owner;
    const Behaviour* ownerPtr;
    Routine routine;
    std::string name;
    int64_t waitFrame = 0;   // the frame in which the current wait began
    int64_t waitFixed = 0;   // the fixed step count when it began
    double resumeAt = 0;
    bool stopped = false;
    bool running = false;
    bool waitsForFixedStep = false;
  };
  struct Call {
    Handle<Behaviour> owner;
    const Behaviour* ownerPtr;
    std::string op;
    double due;
    float rate;  // < 0: once
    int64_t addedFrame;
    bool cancelled = false;
  };
  void Resume(Task& t);
  void Step(Task& t);
  void Sweep();

  Time& time_;
  std::vector<std::unique_ptr<Task>> tasks_;
  std::vector<Call> calls_;
  int64_t fixedCount_ = 0;
  // So that a frame or step with nothing to do for most routines costs nothing
  // for them: how many wait for a fixed step, and whether a sweep could free any.
  size_t fixedWaiters_ = 0;
  bool sweepDue_ = false;
  uint64_t expirationsAtSweep_ = 0;
};

}  // namespace gemar
