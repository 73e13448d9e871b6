// `gemar track`: plays a video file, a folder of pictures or a camera through
// the camera tracker and prints one line per frame: the status, the pose
// (metres and Euler degrees, relative to the camera) and the virtual buttons,
// as text or JSON lines. Also writes the marker's files (picture, feature
// cache, printable picture) and synthetic test sequences.
#pragma once

#include <ostream>
#include <string>

#include "platform/ar/camera/camera_tracker.h"

namespace gemar {

struct TrackOptions {
  std::string input;       // video file or folder of pictures...
  int camera = -1;         // ...or a camera index
  bool jsonl = false;
  std::string marker = "assets/marker/gem.yaml";
  std::string calibration;  // "" = from the field of view
  std::string settings;     // "" = the defaults
  int maxFrames = 0;        // 0 = all
};

// 0 when the whole input played, 2 when something could not be opened or read
// (the message is on `err`).
int RunTrack(const TrackOptions& options, std::ostream& out, std::ostream& err);

// One frame's line.
std::string TrackLine(int frame, double seconds, const TrackResult& r, const ButtonWatcher& buttons, bool json);
// A frame that could not be read.
std::string ProblemLine(int frame, double seconds, const std::string& problem, bool json);

// Draws the gem marker and writes DIR/gem.png, its feature cache DIR/gem.features.yml.gz
// and `print` (the picture at 300 dpi, 100 mm wide). 0 on success.
int MakeMarkerFiles(const std::string& dir, const std::string& print, std::ostream& out, std::ostream& err);
// Renders a named synthetic sequence to `out` (an .avi or a folder), 640 x 480
// or `width` wide, `frames` long (0: its own length); a video at JPEG `quality`.
int MakeSequenceFiles(const std::string& name, const std::string& out, int width, int frames, int quality,
                      std::ostream& log, std::ostream& err);

}  // namespace gemar
