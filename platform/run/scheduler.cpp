#include "platform/run/scheduler.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/run/world.h"
#include "platform/scene/behaviour.h"

namespace gemar {

namespace {
constexpr double kDueEpsilon = 1e-9;
constexpr int kMaxCallsPerFrame = 10000;  // a repeating call with a tiny rate cannot hang the frame
}  // namespace

void Scheduler::Start(Behaviour& owner, Routine routine, std::string name) {
  if (!routine.handle) return;
  auto task = std::make_unique<Task>();
  task->owner = &owner;
  task->ownerPtr = &owner;
  task->routine = std::move(routine);
  task->name = std::move(name);
  Task& t = *task;
  tasks_.push_back(std::move(task));
  Resume(t);
}

void Scheduler::Resume(Task& t) {
  t.running = true;
  t.routine.handle.resume();
  t.running = false;
  auto& p = t.routine.handle.promise();
  t.waitFrame = time_.frameCount;
  t.waitFixed = fixedCount_;
  if (p.wait == WaitKind::Seconds) t.resumeAt = time_.time + p.seconds;
  if (p.wait == WaitKind::Done) {
    t.stopped = true;
    sweepDue_ = true;
  }
  bool fixed = p.wait == WaitKind::FixedStep;
  if (fixed != t.waitsForFixedStep) {
    t.waitsForFixedStep = fixed;
    fixed ? ++fixedWaiters_ : --fixedWaiters_;
  }
}

void Scheduler::Stop(const Behaviour& owner, std::string_view name) {
  for (auto& t : tasks_)
    if (t->ownerPtr == &owner && t->name == name) t->stopped = sweepDue_ = true;
}

void Scheduler::StopAll(const Behaviour& owner) {
  for (auto& t : tasks_)
    if (t->ownerPtr == &owner) t->stopped = sweepDue_ = true;
}

size_t Scheduler::RunningCount(const Behaviour& owner) const {
  return std::count_if(tasks_.begin(), tasks_.end(),
                       [&](auto& t) { return t->ownerPtr == &owner && !t->stopped && t->owner; });
}

void Scheduler::Invoke(Behaviour& owner, std::string_view op, float delay, float rate) {
  calls_.push_back(Call{&owner, &owner, std::string(op), time_.time + std::max(0.0f, delay), rate, time_.frameCount});
}

void Scheduler::CancelInvoke(const Behaviour& owner, std::string_view op) {
  for (auto& c : calls_)
    if (c.ownerPtr == &owner && (op.empty() || c.op == op)) c.cancelled = true;
}

bool Scheduler::IsInvoking(const Behaviour& owner, std::string_view op) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return c.ownerPtr == &owner && !c.cancelled && c.owner && (op.empty() || c.op == op);
  });
}

void Scheduler::RunFrame() {
  // Calls first, in the order they were made; a call made now waits for a later frame.
  for (size_t i = 0; i < calls_.size(); ++i) {
    for (int n = 0; n < kMaxCallsPerFrame; ++n) {
      Call& c = calls_[i];
      Behaviour* owner = c.owner.get();
      if (!owner || c.cancelled || c.addedFrame >= time_.frameCount || time_.time + kDueEpsilon < c.due) break;
      if (c.rate < 0) c.cancelled = true;
      else c.due += c.rate > 0 ? c.rate : time_.deltaTime;
      // The call may add calls and so move calls_: nothing of `c` is read after it.
      bool again = c.rate > 0;
      std::string op = c.op;
      if (const OpInfo* info = owner->type().FindOp(op)) info->call(*owner, {});
      else owner->world().log().Format("Trying to Invoke method: {}.{} couldn't be called.", owner->type().name, op);
      if (!again) break;
    }
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.owner; });

  for (size_t i = 0; i < tasks_.size(); ++i) {
    Task& t = *tasks_[i];
    // Every owner is live while no object has expired since a sweep left only live ones.
    bool ownerGone = Object::Expirations() != expirationsAtSweep_ && !t.owner;
    if (t.stopped || ownerGone || t.waitFrame >= time_.frameCount) continue;
    auto wait = t.routine.handle.promise().wait;
    if (wait == WaitKind::NextFrame || (wait == WaitKind::Seconds && time_.time + kDueEpsilon >= t.resumeAt)) Resume(t);
  }
  Sweep();
}

void Scheduler::RunFixedStep() {
  ++fixedCount_;
  for (size_t i = 0; fixedWaiters_ > 0 && i < tasks_.size(); ++i) {
    Task& t = *tasks_[i];
    if (t.stopped || !t.owner || t.waitFixed >= fixedCount_ || t.waitFrame >= time_.frameCount) continue;
    if (t.routine.handle.promise().wait == WaitKind::FixedStep) Resume(t);
  }
  Sweep();
}

void Scheduler::Sweep() {
  // A routine that stops itself (or destroys its object) is freed only once
  // it is no longer running.
  if (!sweepDue_ && expirationsAtSweep_ == Object::Expirations()) return;
  bool running = false;
  std::erase_if(tasks_, [&](const std::unique_ptr<Task>& t) {
    running |= t->running;
    bool gone = !t->running && (t->stopped || !t->owner);
    if (gone && t->waitsForFixedStep) --fixedWaiters_;
    return gone;
  });
  // One still running may end after this sweep: the next one looks again
  // (and until then the owners are not known to be live).
  sweepDue_ = running;
  if (!running) expirationsAtSweep_ = Object::Expirations();
}

void Scheduler::Clear() {
  fixedWaiters_ = 0;
  sweepDue_ = false;
  tasks_.clear();
  calls_.clear();
}

}  // namespace gemar
