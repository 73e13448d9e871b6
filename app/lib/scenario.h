// Scenario files for `gemar run` (docs/scenario-format.md): a header and a list
// of steps, each with its line. ParseScenario checks everything it can before a
// frame runs, so a malformed file is reported as "FILE:LINE: what is wrong".
#pragma once

#include <yaml-cpp/yaml.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ar/tracker.h"
#include "platform/device/save_file.h"
#include "platform/core/math.h"
#include "platform/input/input.h"

namespace gemar {

// The most frames one step may run: a larger `frames` or `wait` is an error,
// so no scenario can keep the runner busy for ever.
inline constexpr int64_t kMaxStepFrames = 1'000'000;
// The most frames a whole scenario may add up to, for the same reason.
inline constexpr int64_t kMaxScenarioFrames = 10'000'000;
// Steps one scenario may hold, far above any hand-written or recorded one.
inline constexpr size_t kMaxScenarioSteps = 200'000;
// A wait whose game time stands still this many frames in a row (time scale 0)
// can never end; it is reported instead of spinning to the frame limit.
inline constexpr int kStalledFrames = 10'000;

enum class Permission { Granted, Denied, Ask };

struct ScenarioHeader {
  // The start scene: a build index, or a path or bare name.
  bool startByIndex = true;
  int startIndex = 0;
  std::string startName;
  int startLine = 0;
  uint32_t seed = 1;
  int fps = 60;
  int screenWidth = 1080;
  int screenHeight = 1920;
  Permission permission = Permission::Granted;
  std::map<std::string, bool> tracker;  // camera capability profile
  std::string scenesDir;                // "" = the app's scenes/
  int scenesLine = 0;
  // The save folder of the run: "" = the app's data folder (or `--save-folder`),
  // "fresh" = a new empty folder removed when the run ends, else a path.
  std::string saveFolder;
};

struct ClickStep {
  std::string object;
};
struct FramesStep {
  int64_t count = 0;
};
struct WaitStep {
  double seconds = 0;
};
// tap (press, then release a frame later), press and release at a point;
// move: the pointer goes there without pressing (one frame).
struct PointerStep {
  enum Action { Tap, Press, Release, Move } action = Tap;
  Vec2 at{0, 0};
  int pointer = 0;
};
struct DragStep {
  Vec2 from{0, 0}, to{0, 0};
  int frames = 10;
  int pointer = 0;
};
struct WheelStep {
  float delta = 0;
};
// Two pointers about a centre, their distance going from `from` to `to`.
struct PinchStep {
  std::optional<Vec2> center;  // default: the middle of the screen
  float from = 0, to = 0;
  int frames = 10;
};
struct KeyStep {
  KeyCode key = KeyCode::None;
  std::optional<bool> down;  // none: press, then release a frame later
};
struct CallStep {
  std::string type;    // the first component of this type in the scene...
  std::string object;  // ...or the component of this object that has the op
  std::string op;
  YAML::Node arg;      // null when absent
};
struct MarkerStep {
  MarkerReport report;
};
// A printed button of the gem covered or uncovered, as the player's panel reports it.
struct GemButtonStep {
  VirtualButtonReport report;
};
struct ExpectStep {
  enum Form { Scene, ScenePath, BuildIndex, Exists, Active, Field, Trace } form = Scene;
  std::string text;        // scene name / path, object path, trace kind
  std::string type;        // Field form: a component type instead of an object
  int index = 0;           // BuildIndex
  bool active = true;      // Active
  bool exists = true;      // Exists: present, or (false) absent
  std::string field;       // Field: "field" or "Type.field"
  YAML::Node equals;       // Field
  double within = 1e-4;    // Field: tolerance for numbers
  std::optional<std::string> contains;  // Trace
  std::optional<int64_t> count;         // Trace
};
struct DumpStep {
  std::string object;
};
// The app goes to the background (true) or comes back (false).
struct PauseStep {
  bool paused = true;
};
// The camera permission changes now (as in the phone's settings): granted, or
// withdrawn; later requests are answered the same way.
struct PermissionStep {
  bool granted = true;
};
// A video file or folder of pictures played through the camera tracker, one
// frame of the video per frame of the run, in place of marker steps.
struct VideoStep {
  std::string file;
  std::string target;       // one marker object; "" = every marker of the gem
  std::string calibration;  // "" = from the field of view
  std::string settings;     // "" = the tracker's defaults
  int64_t frames = 0;       // at most this many (0 = all)
};

using StepAction = std::variant<ClickStep, FramesStep, WaitStep, PointerStep, DragStep, WheelStep, PinchStep, KeyStep,
                                CallStep, MarkerStep, ExpectStep, DumpStep, PauseStep, VideoStep, GemButtonStep,
                                PermissionStep>;

struct Step {
  int line = 0;
  StepAction action;
};

struct Scenario {
  std::string file;
  ScenarioHeader header;
  std::vector<Step> steps;
};

// The save folder of a run: `setting` (`--save-folder`) when given, else the
// header's `save_folder`; for `fresh` a new folder is made in `fresh`, which
// the caller keeps for as long as the run lasts. "" = the app's data folder;
// also "" when no fresh folder could be made (`made` is then false).
std::string SaveFolderOf(const std::string& setting, const ScenarioHeader& h, std::optional<ScratchFolder>& fresh,
                         bool& made);

// Reads and checks a scenario file. On failure `errors` holds one
// "FILE:LINE: what is wrong" per problem and the result is empty.
std::optional<Scenario> ParseScenario(const std::string& file, std::vector<std::string>& errors);
// The same from text; `file` names it in messages and anchors a relative `scenes:`.
std::optional<Scenario> ParseScenarioText(const std::string& text, const std::string& file,
                                          std::vector<std::string>& errors);

}  // namespace gemar
