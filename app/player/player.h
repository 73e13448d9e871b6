// `gemar play [SCENE]`: the desktop player. The app runs on real time in an
// SDL2 window drawn with OpenGL 3.3 core: the phone's portrait screen fitted
// into the window, clicks and touches fed to the app's input, the gem simulated
// with the mouse and keys, sound mixed to the audio output, web links opened in
// the system browser, and a Dear ImGui side panel. docs/player.md has the controls.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace gemar {

struct PlayOptions {
  std::string scene;          // build index, path or name; "" = the script's start, else index 0
  std::string script;         // scripted input (a scenario file of input steps); "" = none
  int64_t frames = 0;         // exit after this many frames; 0 = when the window closes
  bool trace = false;         // print the trace to `out` as it happens
  std::string screenshot;     // the window's last frame (with `frames`, or when it closes) written as this PNG
  std::string record;         // what the author does written as a scenario file; "" = not recorded
  // The gem seen for real instead of simulated: a webcam by index, or a video
  // file or folder of frames (played in a loop). -1 and "" = simulated.
  int camera = -1;
  std::string video;
  std::string calibration;    // the camera's calibration file (OpenCV YAML); "" = from the field of view
  std::string scenesDir = "scenes";
  std::string assetsDir = "assets";
  std::string saveFolder;     // `--save-folder`; "" = the script's `save_folder`, else the app's data folder
};

// Exit status: 0 when the player closed normally, 1 when a scripted step could
// not be played, 2 when it could not start (no display, no OpenGL 3.3, an
// unknown scene, a malformed script, no camera at that index, a video that
// cannot be read, a marker that does not load), with the reason on `err`.
int Play(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace gemar
