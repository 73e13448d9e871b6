// Routines: C++20 coroutines that a behaviour starts and the world resumes.
//   Routine Blink() { while (true) { light.SetEnabled(!light.enabled()); co_await WaitForSeconds{0.5f}; } }
//   StartCoroutine(Blink(), "Blink");
// A routine awaits the next frame, some seconds of game time, or the next fixed
// step. It ends with its object, when stopped by name or all at once, or when its
// object is deactivated. A wait never resumes in the frame it began.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace gemar {

enum class WaitKind { None, NextFrame, Seconds, FixedStep, Done };

struct Routine {
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;   // for Seconds: the game time to resume at
    float seconds = 0;     // for Seconds: requested, turned into resumeAt by the scheduler
    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      wait = WaitKind::Done;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle(h) {}
  Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle) handle.destroy();
      handle = std::exchange(o.handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle) handle.destroy();
  }

  std::coroutine_handle<promise_type> handle;
};

namespace detail {
template <WaitKind K>
struct Await {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    h.promise().wait = K;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame : detail::Await<WaitKind::NextFrame> {};
struct WaitForFixedUpdate : detail::Await<WaitKind::FixedStep> {};
struct WaitForSeconds : detail::Await<WaitKind::Seconds> {
  explicit WaitForSeconds(float s) { seconds = s; }
};

}  // namespace gemar
