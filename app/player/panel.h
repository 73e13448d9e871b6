// The player's side panel (Dear ImGui), left of the AR view: the build list
// (jump to any scene), the simulated gem (or the camera that sees it) and every marker's status, the camera
// permission, app pause, time scale, sound, virtual buttons, the scene's
// hierarchy with an inspector of the selected object, and the last trace lines. It reads and changes the world directly; it runs between frames.
#pragma once

#include <string>

namespace gemar {

class World;
class CameraView;
class SimulatedGem;
class TraceTail;
class PlayClock;
struct SceneLoad;
struct InspectorState;

inline constexpr float kPanelWidth = 380;

struct PanelModel {
  World& world;
  SimulatedGem& gem;
  const TraceTail& trace;
  bool& permissionAnswer;  // what the next camera-permission request answers
  std::string sound;       // one line on the sound output
  const CameraView* camera = nullptr;  // the gem seen through a camera or a video; null: simulated
  PlayClock* clock = nullptr;          // the player's own clock (pause, step, speed)
  InspectorState* inspector = nullptr; // the hierarchy's selection and the field being edited
  // Asked for by the panel's buttons, done by the session between frames.
  bool reload = false, screenshot = false;
};

// Draws the panel over the window's left `kPanelWidth` pixels, full height.
void DrawPanel(PanelModel& m, float windowHeight);
// When the last scene asked for did not load, its problems in a window over
// the view (x, y, width, height in window pixels); nothing otherwise.
void DrawProblems(const SceneLoad& load, float x, float y, float width, float height);

}  // namespace gemar
