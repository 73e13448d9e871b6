// The player's side panel (Dear ImGui), left of the AR view: the build list
// (jump to any scene), the simulated gem (or the camera that sees it) and every marker's status, the camera
// permission, app pause, time scale, sound, virtual buttons and the last trace
// lines. It reads and changes the world directly; it runs between frames.
#pragma once

#include <string>

namespace gemar {

class World;
class CameraView;
class SimulatedGem;
class TraceTail;

inline constexpr float kPanelWidth = 380;

struct PanelModel {
  World& world;
  SimulatedGem& gem;
  const TraceTail& trace;
  bool& permissionAnswer;  // what the next camera-permission request answers
  std::string sound;       // one line on the sound output
  const CameraView* camera = nullptr;  // the gem seen through a camera or a video; null: simulated
};

// Draws the panel over the window's left `kPanelWidth` pixels, full height.
void DrawPanel(PanelModel& m, float windowHeight);

}  // namespace gemar
