// The player's own clock: how much game time each drawn frame advances. It can
// be frozen, stepped one frame at a time and run slower or faster, for a scene
// author watching closely; the app's pause (the phone's background) is apart.
#pragma once

#include <optional>

namespace gemar {

class PlayClock {
 public:
  static constexpr double kScales[] = {0.125, 0.25, 0.5, 1, 2, 4};

  // Seconds of game time for a frame that took `real` seconds; none while
  // frozen (a requested step gives one frame of `real`, unscaled by pause).
  std::optional<double> Advance(double real) {
    if (paused_ && !step_) return std::nullopt;
    step_ = false;
    return real * kScales[scale_];
  }
  void TogglePause() { paused_ = !paused_; }
  void Step() {
    paused_ = true;
    step_ = true;
  }
  void Slower() { scale_ = scale_ > 0 ? scale_ - 1 : 0; }
  void Faster() { scale_ = scale_ + 1 < kCount ? scale_ + 1 : scale_; }
  bool paused() const { return paused_; }
  double scale() const { return kScales[scale_]; }

 private:
  static constexpr int kCount = sizeof(kScales) / sizeof(kScales[0]);
  bool paused_ = false, step_ = false;
  int scale_ = 3;  // 1×
};

}  // namespace gemar
