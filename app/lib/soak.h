// `gemar soak`: random play of the scenes of the build list. Each scene gets a
// fresh world and seeded random input (its controls clicked, taps, drags,
// wheel, keys, gem status and pose changes, waits) for a number of frames,
// following whatever scene the input leads to; a crash, a hang, a scene change
// loop or runaway memory ends the run with the scene, seed and frame named.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace gemar {

struct SoakOptions {
  uint32_t seed = 1;
  int64_t frames = 600;     // per scene of the list
  std::string scenes;       // "" = every scene; "N", "A-B" (build indices, inclusive) or a scene path or name
  std::string scenesDir = "scenes";
  std::string assetsDir = "assets";
  double frameSeconds = 30;  // wall-clock time one frame may take before it counts as a hang
  int64_t maxResidentMb = 4096;
};

// Exit status: 0 when every scene held, 1 when one did not (a hang, a loop,
// runaway memory, an error escaping a frame), 2 when the arguments name no
// scene. A crash ends the process itself, after naming where it was.
int SoakCommand(const SoakOptions& options, std::ostream& out, std::ostream& err);

}  // namespace gemar
