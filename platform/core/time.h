// Frame time as the behaviours see it: the duration of this frame, the time since
// the app started, and the fixed step. The world advances it; behaviours read it.
#pragma once

#include <cstdint>

namespace gemar {

struct Time {
  float deltaTime = 0;            // seconds of this frame (scaled)
  double time = 0;                // seconds since the app started (scaled)
  float fixedDeltaTime = 0.02f;   // the fixed step: 50 Hz by default
  double fixedTime = 0;           // time of the last fixed step
  float timeScale = 1;
  float unscaledDeltaTime = 0;
  double realtimeSinceStartup = 0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace gemar
