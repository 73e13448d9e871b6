/*
 * Turns the YAML of a scenario into a checked Scenario or a list of problems, and works out the
 * save folder of a run. ParseScenario and ParseScenarioText both pass a loader to ParseDocument,
 * which runs it and then Parser inside one try block. Parser reads the header first, because the
 * steps are checked against its fps, then turns each list item into a StepAction through StepOf. A
 * step that fails adds to the shared error list and yields an empty optional, so later steps are
 * still checked. One new error is enough for ParseDocument to drop the whole result.
 */
#include "app/lib/scenario.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <set>

#include "platform/core/suggest.h"
#include "platform/scene/yaml_text.h"

namespace gemar {

namespace {

// The capabilities the camera device answers from; a name outside this list
// would be a typo that silently changes nothing.
const std::set<std::string> kCapabilities = {
    "torch", "focus_normal", "focus_trigger_auto", "focus_continuous_auto", "focus_infinity",
    "focus_macro", "init", "deinit", "start", "stop"};

// The highest pointer id, inclusive: pointer steps and drags take 0 to 9.
constexpr int kMaxPointer = 9;
// Bounds the frames of a drag or pinch, well below kMaxStepFrames; FramesOf adds two more to such
// a gesture.
constexpr int kMaxGestureFrames = 10'000;

// A whole scalar as a number of type T (an optional leading '+'; finite).
template <class T>
bool ParseNumber(const std::string& s, T& out) {
  // from_chars knows no leading '+', so it is stepped over first.
  const char* b = s.data();
  const char* e = s.data() + s.size();
  if (b != e && *b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, out);
  // Requiring p == e rejects trailing characters: "1.5" read as an integer stops at the '.', and
  // "10s" stops at the 's'. The isfinite test is there because from_chars accepts "inf" and "nan"
  // for floating-point types.
  return ec == std::errc() && p == e && b != e && std::isfinite(static_cast<double>(out));
}
bool ParseInt(const std::string& s, int64_t& out) { return ParseNumber(s, out); }

// How many frames a step runs (a wait: at most).
int64_t FramesOf(const StepAction& action, int fps) {
  // One overload for each alternative of StepAction. std::visit needs them all, so a new step type
  // does not compile until its frame count is given here.
  struct {
    int fps;
    int64_t operator()(const ClickStep&) const { return 2; }
    int64_t operator()(const FramesStep& s) const { return s.count; }
    // Rounds up to whole frames and adds one: 0.5 s at 60 fps is 30 + 1 = 31 frames, and 0.51 s is
    // ceil(30.6) + 1 = 32.
    int64_t operator()(const WaitStep& s) const { return static_cast<int64_t>(std::ceil(s.seconds * fps)) + 1; }
    int64_t operator()(const PointerStep& s) const { return s.action == PointerStep::Tap ? 2 : 1; }
    // The two frames beyond the movement make a default drag of 10 frames count as 12; a pinch is
    // counted the same way.
    int64_t operator()(const DragStep& s) const { return s.frames + 2; }
    int64_t operator()(const WheelStep&) const { return 1; }
    int64_t operator()(const PinchStep& s) const { return s.frames + 2; }
    // Tests whether `down` was given, not its value: down: false counts one frame just as down:
    // true does, and a key without it counts two.
    int64_t operator()(const KeyStep& s) const { return s.down ? 1 : 2; }
    int64_t operator()(const CallStep&) const { return 0; }
    int64_t operator()(const MarkerStep&) const { return 1; }
    int64_t operator()(const GemButtonStep&) const { return 1; }
    int64_t operator()(const ExpectStep&) const { return 0; }
    int64_t operator()(const DumpStep&) const { return 0; }
    int64_t operator()(const PauseStep&) const { return 1; }
    int64_t operator()(const VideoStep& s) const { return s.frames; }
    int64_t operator()(const PermissionStep&) const { return 0; }
  } visit{fps};
  return std::visit(visit, action);
}

// Lives for one document. It holds its own copy of the file name but only a reference to the
// caller's error list, which must outlive it. The bool methods return false after adding an error,
// and the optional ones return nullopt, so callers need not report again.
class Parser {
 public:
  Parser(std::string file, std::vector<std::string>& errors) : file_(std::move(file)), errors_(errors) {}

  void Parse(const YAML::Node& doc, Scenario& out);

 private:
  // yaml-cpp counts lines from 0, hence the + 1. The result is 0 when the node is undefined or has
  // no position; asking an undefined node for its mark would throw.
  static int Line(const YAML::Node& n) { return n.IsDefined() && !n.Mark().is_null() ? n.Mark().line + 1 : 0; }
  void Error(const YAML::Node& at, const std::string& message) {
    errors_.push_back(fmt::format("{}:{}: {}", file_, Line(at), message));
  }

  // Reports keys outside `allowed` and keys given twice.
  bool Keys(const YAML::Node& map, const std::string& what, std::initializer_list<std::string> allowed);
  bool Text(const YAML::Node& n, const std::string& what, std::string& out);
  bool Integer(const YAML::Node& n, const std::string& what, int64_t min, int64_t max, int64_t& out);
  bool Int(const YAML::Node& n, const std::string& what, int min, int max, int& out);
  bool Number(const YAML::Node& n, const std::string& what, double min, double max, double& out);
  bool Bool(const YAML::Node& n, const std::string& what, bool& out);
  template <class T>
  bool InRange(const YAML::Node& n, const std::string& what, const char* kind, T min, T max, T& out);
  bool Vector(const YAML::Node& n, const std::string& what, int size, float* out);
  // Passes the address of x as the start of two consecutive floats, so this relies on y directly
  // following x in Vec2.
  bool Point(const YAML::Node& n, const std::string& what, Vec2& out) { return Vector(n, what, 2, &out.x); }

  void Header(const YAML::Node& doc, ScenarioHeader& h);
  std::optional<StepAction> StepOf(const std::string& key, const YAML::Node& v, const ScenarioHeader& h);
  std::optional<StepAction> Pointer(PointerStep::Action action, const std::string& key, const YAML::Node& v);
  std::optional<StepAction> Drag(const YAML::Node& v);
  std::optional<StepAction> Pinch(const YAML::Node& v);
  std::optional<StepAction> Key(const YAML::Node& v);
  std::optional<StepAction> Call(const YAML::Node& v);
  std::optional<StepAction> Marker(const YAML::Node& v);
  std::optional<StepAction> GemButton(const YAML::Node& v);
  std::optional<StepAction> Expect(const YAML::Node& v);
  std::optional<StepAction> Video(const YAML::Node& v);
  // A file named in the scenario: beside the scenario when it is there, else from the working directory.
  std::string Beside(const std::string& path) const;

  std::string file_;
  std::vector<std::string>& errors_;
};

// Goes through the whole map even after a problem, so one call can report several keys. Duplicates
// have to be looked for here because yaml-cpp keeps both entries when iterating, while a lookup by
// name returns just one of them.
bool Parser::Keys(const YAML::Node& map, const std::string& what, std::initializer_list<std::string> allowed) {
  bool ok = true;
  std::set<std::string> seen;
  for (auto kv : map) {
    // A key that is a list or a map becomes "", which no caller allows, so it ends up reported as
    // unknown.
    std::string key = kv.first.IsScalar() ? kv.first.Scalar() : "";
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
      std::string list;
      for (auto& a : allowed) list += (list.empty() ? "" : ", ") + a;
      Error(kv.first, fmt::format("{}: unknown key \"{}\"{} (expected {})", what, key,
                                  DidYouMean(key, std::vector<std::string>(allowed)), list));
      ok = false;
    } else if (!seen.insert(key).second) {
      Error(kv.first, fmt::format("{}: \"{}\" is given twice", what, key));
      ok = false;
    }
  }
  return ok;
}

// A null value such as `click:` with nothing after it is not a scalar and fails here too, as does
// a quoted empty string.
bool Parser::Text(const YAML::Node& n, const std::string& what, std::string& out) {
  if (!n.IsScalar() || n.Scalar().empty()) {
    Error(n, what + ": expected a non-empty text");
    return false;
  }
  out = n.Scalar();
  return true;
}

bool Parser::Integer(const YAML::Node& n, const std::string& what, int64_t min, int64_t max, int64_t& out) {
  return InRange(n, what, "a whole number", min, max, out);
}

// Reads through 64 bits so that a number too big for int, such as 3000000000, gets the out of
// range message with its limits instead of being called no number. The cast loses nothing because
// min and max are ints themselves.
bool Parser::Int(const YAML::Node& n, const std::string& what, int min, int max, int& out) {
  int64_t v = 0;
  if (!Integer(n, what, min, max, v)) return false;
  out = static_cast<int>(v);
  return true;
}

bool Parser::Number(const YAML::Node& n, const std::string& what, double min, double max, double& out) {
  return InRange(n, what, "a number", min, max, out);
}

// Both limits are inclusive. `out` is written on success alone, so a field keeps its default after
// an error, which lets the later checks go on with a usable value.
template <class T>
bool Parser::InRange(const YAML::Node& n, const std::string& what, const char* kind, T min, T max, T& out) {
  T v{};
  if (!n.IsScalar() || !ParseNumber(n.Scalar(), v)) {
    Error(n, what + ": expected " + kind + (n.IsScalar() ? ", found \"" + n.Scalar() + "\"" : ""));
    return false;
  }
  if (v < min || v > max) {
    Error(n, fmt::format("{}: {} is out of range ({} to {})", what, v, min, max));
    return false;
  }
  out = v;
  return true;
}

// Takes just the two lower-case words; other YAML spellings such as yes, on or True are errors.
bool Parser::Bool(const YAML::Node& n, const std::string& what, bool& out) {
  if (n.IsScalar() && (n.Scalar() == "true" || n.Scalar() == "false")) {
    out = n.Scalar() == "true";
    return true;
  }
  Error(n, what + ": expected true or false");
  return false;
}

// Writes `size` floats starting at `out`, which must have room for them. When an element fails,
// those before it are already written, so a caller has to discard the target on false.
bool Parser::Vector(const YAML::Node& n, const std::string& what, int size, float* out) {
  if (!n.IsSequence() || n.size() != static_cast<size_t>(size)) {
    Error(n, fmt::format("{}: expected a list of {} numbers", what, size));
    return false;
  }
  for (int i = 0; i < size; ++i) {
    double v = 0;
    if (!Number(n[i], what, -1e9, 1e9, v)) return false;
    out[i] = static_cast<float>(v);
  }
  return true;
}

// Goes on after a bad entry so that one run reports the problems of several keys. A key that is
// absent leaves the default of ScenarioHeader in place.
void Parser::Header(const YAML::Node& doc, ScenarioHeader& h) {
  // Indexing a const node adds nothing to the map; a missing key gives an undefined node, which
  // tests as false.
  if (YAML::Node n = doc["start"]) {
    h.startLine = Line(n);
    int64_t index = 0;
    // A quoted value is always a name, so a scene may be called "42".
    if (n.IsScalar() && n.Tag() != "!" && ParseInt(n.Scalar(), index)) {
      if (index < 0 || index > 1'000'000) Error(n, "start: a build index is 0 or more");
      h.startByIndex = true;
      // Clamped so that the cast to int holds even for a value just reported as out of range; that
      // error already makes the scenario fail.
      h.startIndex = static_cast<int>(std::clamp<int64_t>(index, 0, 1'000'000));
    } else if (Text(n, "start", h.startName)) {
      h.startByIndex = false;
    }
  }
  if (YAML::Node n = doc["seed"]) {
    int64_t seed = 1;
    // Read as 64 bits because the upper limit, UINT32_MAX, does not fit a 32-bit int.
    if (Integer(n, "seed", 0, UINT32_MAX, seed)) h.seed = static_cast<uint32_t>(seed);
  }
  // On an error fps stays at 60, so the frame arithmetic of the steps still works with a positive
  // rate.
  if (YAML::Node n = doc["fps"]) Int(n, "fps", 1, 1000, h.fps);
  if (YAML::Node n = doc["screen"]) {
    // The height is looked at once the width is valid, so a pair with two bad values reports the
    // first.
    if (!n.IsSequence() || n.size() != 2) Error(n, "screen: expected [width, height]");
    else if (Int(n[0], "screen width", 1, 16384, h.screenWidth)) Int(n[1], "screen height", 1, 16384, h.screenHeight);
  }
  // The header also accepts ask, which the permission step does not: a step has to say what the
  // answer becomes.
  if (YAML::Node n = doc["permission"]) {
    std::string p = n.IsScalar() ? n.Scalar() : "";
    if (p == "granted") h.permission = Permission::Granted;
    else if (p == "denied") h.permission = Permission::Denied;
    else if (p == "ask") h.permission = Permission::Ask;
    else Error(n, "permission: expected granted, denied or ask");
  }
  // Entries are stored one by one, so capabilities that are not listed stay absent from h.tracker
  // rather than being set to false.
  if (YAML::Node n = doc["tracker"]) {
    if (!n.IsMap()) {
      Error(n, "tracker: expected a map of capability: true or false");
    } else {
      std::set<std::string> seen;
      for (auto kv : n) {
        std::string name = kv.first.IsScalar() ? kv.first.Scalar() : "";
        if (!kCapabilities.count(name)) {
          std::string list;
          for (auto& c : kCapabilities) list += (list.empty() ? "" : ", ") + c;
          Error(kv.first, fmt::format("tracker: unknown capability \"{}\" (one of: {})", name, list));
          continue;
        }
        // The value is still read after a duplicate, so a bad value on the same line is reported
        // as well.
        if (!seen.insert(name).second) Error(kv.first, "tracker: \"" + name + "\" is given twice");
        bool on = true;
        if (Bool(kv.second, "tracker " + name, on)) h.tracker[name] = on;
      }
    }
  }
  if (YAML::Node n = doc["save_folder"]) {
    // Stored as written; SaveFolderOf is what tells the word fresh from a path. Text refuses an
    // empty value, so an empty saveFolder after a successful parse means the key was absent.
    if (Text(n, "save_folder", h.saveFolder) && h.saveFolder.empty())
      Error(n, "save_folder: expected fresh or a folder");
  }
  if (YAML::Node n = doc["scenes"]) {
    h.scenesLine = Line(n);
    std::string dir;
    if (Text(n, "scenes", dir)) {
      // Relative to the scenario's folder when such a folder exists there,
      // otherwise to the working directory.
      std::filesystem::path p(dir);
      std::filesystem::path beside = std::filesystem::path(file_).parent_path() / p;
      std::error_code ec;
      // With the scenario runs/a.yaml and scenes: ../scenes, the candidate is runs/../scenes,
      // which is normalised to scenes. The error_code overload makes a failed lookup count as not
      // found instead of throwing.
      if (p.is_relative() && std::filesystem::is_directory(beside, ec)) h.scenesDir = beside.lexically_normal().string();
      else h.scenesDir = dir;
    }
  }
}

// Shared by tap, press, release and move. The point is given either directly as [x, y] or as a map
// with `at` and an optional `pointer`; the short form uses pointer 0.
std::optional<StepAction> Parser::Pointer(PointerStep::Action action, const std::string& key, const YAML::Node& v) {
  PointerStep s;
  s.action = action;
  if (v.IsMap()) {
    if (!Keys(v, key, {"at", "pointer"})) return std::nullopt;
    if (!v["at"]) {
      Error(v, key + ": needs at: [x, y]");
      return std::nullopt;
    }
    if (!Point(v["at"], key, s.at)) return std::nullopt;
    if (v["pointer"] && !Int(v["pointer"], key + " pointer", 0, kMaxPointer, s.pointer)) return std::nullopt;
    return s;
  }
  if (!Point(v, key, s.at)) return std::nullopt;
  return s;
}

std::optional<StepAction> Parser::Drag(const YAML::Node& v) {
  DragStep s;
  if (!v.IsMap()) {
    Error(v, "drag: expected {from: [x, y], to: [x, y], frames: N}");
    return std::nullopt;
  }
  if (!Keys(v, "drag", {"from", "to", "frames", "pointer"})) return std::nullopt;
  if (!v["from"] || !v["to"]) {
    Error(v, "drag: needs from and to");
    return std::nullopt;
  }
  // The chain stops at the first bad value, so a drag reports one problem of its values at a time.
  bool ok = Point(v["from"], "drag from", s.from) && Point(v["to"], "drag to", s.to);
  if (ok && v["frames"]) ok = Int(v["frames"], "drag frames", 1, kMaxGestureFrames, s.frames);
  if (ok && v["pointer"]) ok = Int(v["pointer"], "drag pointer", 0, kMaxPointer, s.pointer);
  if (!ok) return std::nullopt;
  return s;
}

std::optional<StepAction> Parser::Pinch(const YAML::Node& v) {
  PinchStep s;
  if (!v.IsMap()) {
    Error(v, "pinch: expected {center: [x, y], from: DISTANCE, to: DISTANCE, frames: N}");
    return std::nullopt;
  }
  if (!Keys(v, "pinch", {"center", "from", "to", "frames"})) return std::nullopt;
  if (!v["from"] || !v["to"]) {
    Error(v, "pinch: needs from and to (the distance between the two fingers)");
    return std::nullopt;
  }
  // Number works on doubles while the step holds floats, so the distances are read into locals and
  // narrowed at the end.
  double from = 0, to = 0;
  bool ok = Number(v["from"], "pinch from", 0, 1e6, from) && Number(v["to"], "pinch to", 0, 1e6, to);
  // Without this key the centre stays an empty optional, which is different from a centre at 0, 0.
  if (ok && v["center"]) {
    Vec2 c;
    ok = Point(v["center"], "pinch center", c);
    s.center = c;
  }
  if (ok && v["frames"]) ok = Int(v["frames"], "pinch frames", 1, kMaxGestureFrames, s.frames);
  if (!ok) return std::nullopt;
  s.from = static_cast<float>(from);
  s.to = static_cast<float>(to);
  return s;
}

std::optional<StepAction> Parser::Key(const YAML::Node& v) {
  KeyStep s;
  std::string name;
  // Copied, never assigned: assigning a YAML node would overwrite the step itself.
  const YAML::Node nameNode = v.IsMap() ? v["name"] : v;
  if (v.IsMap()) {
    if (!Keys(v, "key", {"name", "down"})) return std::nullopt;
    if (!v["name"]) {
      Error(v, "key: needs name");
      return std::nullopt;
    }
    if (v["down"]) {
      bool down = true;
      if (!Bool(v["down"], "key down", down)) return std::nullopt;
      // Set just when `down` is present, because an empty optional is a third case: a press
      // followed by a release.
      s.down = down;
    }
  }
  if (!Text(nameNode, "key", name)) return std::nullopt;
  s.key = KeyCodeFromName(name);
  // KeyCode::None is the sign of an unknown name, so no step that passes here carries it.
  if (s.key == KeyCode::None) {
    Error(nameNode, "key: unknown key \"" + name + "\" (Escape, F1, Space, Return, A...Z, Alpha0...Alpha9, arrows...)");
    return std::nullopt;
  }
  return s;
}

std::optional<StepAction> Parser::Call(const YAML::Node& v) {
  CallStep s;
  if (!v.IsMap()) {
    Error(v, "call: expected {type: Type, op: Operation} or {object: \"path\", op: Operation}");
    return std::nullopt;
  }
  if (!Keys(v, "call", {"type", "object", "op", "arg"})) return std::nullopt;
  // Compares two negations, so it is true when both keys are present as well as when neither is.
  if (!v["type"] == !v["object"]) {
    Error(v, "call: give exactly one of type and object");
    return std::nullopt;
  }
  if (!v["op"]) {
    Error(v, "call: needs op");
    return std::nullopt;
  }
  bool ok = v["type"] ? Text(v["type"], "call type", s.type) : Text(v["object"], "call object", s.object);
  // The check stands before `&& ok` so that it runs even after an earlier failure, and both
  // problems are reported. With the operands swapped, the second one would be skipped.
  ok = Text(v["op"], "call op", s.op) && ok;
  if (YAML::Node arg = v["arg"]) {
    // `arg:` with nothing after it is a defined null node, so it reaches this test and is an
    // error; leaving the key out is how to pass no argument.
    if (!arg.IsScalar()) {
      Error(arg, "call arg: expected one value (true/false, a number, a text or an object path)");
      ok = false;
    }
    s.arg = YAML::Clone(arg);  // a copy of its own: a node of the file keeps the whole parsed file alive
  }
  if (!ok) return std::nullopt;
  return s;
}

std::optional<StepAction> Parser::Marker(const YAML::Node& v) {
  MarkerStep s;
  if (!v.IsMap()) {
    Error(v, "marker: expected {target: \"path\", status: tracked, position: [x, y, z], rotation: [x, y, z]}");
    return std::nullopt;
  }
  if (!Keys(v, "marker", {"target", "status", "position", "rotation"})) return std::nullopt;
  if (!v["status"]) {
    Error(v, "marker: needs status");
    return std::nullopt;
  }
  bool ok = true;
  std::string status = v["status"].IsScalar() ? v["status"].Scalar() : "";
  bool known = false;
  // Looks the word up in the enum's own table of names, so the spellings accepted follow that
  // table.
  for (auto& [value, name] : EnumNames<TrackingStatus>::names)
    if (status == name) {
      s.report.status = value;
      known = true;
    }
  if (!known) {
    // Does not return, so target, position and rotation are still checked for the same marker.
    Error(v["status"], "marker status: expected no_pose, limited, detected, tracked or extended_tracked");
    ok = false;
  }
  if (v["target"]) ok = Text(v["target"], "marker target", s.report.target) && ok;
  if (v["position"]) ok = Vector(v["position"], "marker position", 3, &s.report.position.x) && ok;
  if (v["rotation"]) ok = Vector(v["rotation"], "marker rotation", 3, &s.report.rotation.x) && ok;
  // Either key alone makes a pose; the other part then keeps the default of the report. A status
  // with neither key is reported without a pose.
  s.report.hasPose = v["position"] || v["rotation"];
  if (!ok) return std::nullopt;
  return s;
}

std::optional<StepAction> Parser::GemButton(const YAML::Node& v) {
  GemButtonStep s;
  if (!v.IsMap()) {
    Error(v, "gem_button: expected {name: Left, pressed: true, target: \"ImageTarget\"}");
    return std::nullopt;
  }
  if (!Keys(v, "gem_button", {"name", "pressed", "target"})) return std::nullopt;
  if (!v["name"] || !v["pressed"]) {
    Error(v, "gem_button: needs name and pressed");
    return std::nullopt;
  }
  bool ok = Text(v["name"], "gem_button name", s.report.button);
  ok = Bool(v["pressed"], "gem_button pressed", s.report.pressed) && ok;
  if (v["target"]) ok = Text(v["target"], "gem_button target", s.report.target) && ok;
  if (!ok) return std::nullopt;
  return s;
}

// The form is picked by the first key that matches, and Keys then allows just the keys of that
// form. The order matters: {object: Door, field: open, equals: true} also has `object`, so the
// field test must come before the object test, which would reject `field` as unknown.
std::optional<StepAction> Parser::Expect(const YAML::Node& v) {
  ExpectStep s;
  if (!v.IsMap()) {
    Error(v, "expect: expected a map such as {scene: NAME}, {object: PATH, active: true}, "
             "{object: PATH, field: F, equals: V} or {trace: KIND, count: N}");
    return std::nullopt;
  }
  bool ok = true;
  if (v["trace"]) {
    s.form = ExpectStep::Trace;
    if (!Keys(v, "expect", {"trace", "contains", "count"})) return std::nullopt;
    ok = Text(v["trace"], "expect trace", s.text);
    if (v["contains"] && v["count"]) {
      Error(v, "expect: give contains or count, not both");
      return std::nullopt;
    }
    if (v["contains"]) {
      // Tests for a scalar instead of calling Text, so an empty text is accepted here.
      if (!v["contains"].IsScalar()) {
        Error(v["contains"], "expect contains: expected a text");
        ok = false;
      } else {
        s.contains = v["contains"].Scalar();
      }
    }
    if (v["count"]) {
      int64_t n = 0;
      // The optional is set on success alone. A count of 0 is therefore a real expectation,
      // distinct from no count.
      if (Integer(v["count"], "expect count", 0, INT32_MAX, n)) s.count = n;
      else ok = false;
    }
  } else if (v["field"]) {
    s.form = ExpectStep::Field;
    if (!Keys(v, "expect", {"object", "type", "field", "equals", "within"})) return std::nullopt;
    if (!v["type"] == !v["object"]) {
      Error(v, "expect: a field is read from an object or a type; give exactly one of them");
      return std::nullopt;
    }
    // Tested for presence and not for kind, so the expected value may be a list, a map or null as
    // well as a scalar.
    if (!v["equals"]) {
      Error(v, "expect: a field needs equals: VALUE");
      return std::nullopt;
    }
    ok = v["type"] ? Text(v["type"], "expect type", s.type) : Text(v["object"], "expect object", s.text);
    ok = Text(v["field"], "expect field", s.field) && ok;
    s.equals = YAML::Clone(v["equals"]);  // as a call's arg: the step keeps its value, not the file
    if (v["within"]) ok = Number(v["within"], "expect within", 0, 1e9, s.within) && ok;
  } else if (v["scene"] || v["scene_path"] || v["build_index"]) {
    // Allowing the chosen key alone makes mixed forms an error: {scene: A, build_index: 2} picks
    // scene, and build_index is then reported as unknown.
    const char* key = v["scene"] ? "scene" : v["scene_path"] ? "scene_path" : "build_index";
    if (!Keys(v, "expect", {key})) return std::nullopt;
    if (std::string(key) == "build_index") {
      s.form = ExpectStep::BuildIndex;
      ok = Int(v[key], "expect build_index", 0, INT32_MAX, s.index);
    } else {
      s.form = std::string(key) == "scene" ? ExpectStep::Scene : ExpectStep::ScenePath;
      ok = Text(v[key], std::string("expect ") + key, s.text);
    }
  } else if (v["object"]) {
    if (!Keys(v, "expect", {"object", "active", "exists"})) return std::nullopt;
    ok = Text(v["object"], "expect object", s.text);
    // Exists is the form until `active` is seen, so {object: PATH} alone expects the object to be
    // present, through the default of `exists`.
    s.form = ExpectStep::Exists;
    if (v["active"] && v["exists"]) {
      Error(v, "expect: active and exists exclude each other");
      return std::nullopt;
    }
    if (v["exists"]) ok = Bool(v["exists"], "expect exists", s.exists) && ok;
    if (v["active"]) {
      s.form = ExpectStep::Active;
      ok = Bool(v["active"], "expect active", s.active) && ok;
    }
  } else {
    Error(v, "expect: expected one of scene, scene_path, build_index, object, type + field, trace");
    return std::nullopt;
  }
  if (!ok) return std::nullopt;
  return s;
}

std::string Parser::Beside(const std::string& path) const {
  std::filesystem::path p(path);
  std::filesystem::path beside = std::filesystem::path(file_).parent_path() / p;
  std::error_code ec;
  // When nothing of that name lies beside the scenario, the path is returned unchanged and so
  // counts from the working directory. An absolute path also comes back as given.
  if (p.is_relative() && std::filesystem::exists(beside, ec)) return beside.lexically_normal().string();
  return path;
}

std::optional<StepAction> Parser::Video(const YAML::Node& v) {
  VideoStep s;
  const YAML::Node fileNode = v.IsMap() ? v["file"] : v;
  if (v.IsMap()) {
    if (!Keys(v, "video", {"file", "target", "calibration", "settings", "frames"})) return std::nullopt;
    if (!v["file"]) {
      Error(v, "video: needs file (a video file or a folder of pictures)");
      return std::nullopt;
    }
  }
  if (!Text(fileNode, "video", s.file)) return std::nullopt;
  s.file = Beside(s.file);
  bool ok = true;
  if (v.IsMap()) {
    if (v["target"]) ok = Text(v["target"], "video target", s.target) && ok;
    // The assignment inside the condition records the result and guards the next line, so the path
    // is resolved just when the step is still good. `settings` works the same way.
    if (v["calibration"] && (ok = Text(v["calibration"], "video calibration", s.calibration) && ok))
      s.calibration = Beside(s.calibration);
    if (v["settings"] && (ok = Text(v["settings"], "video settings", s.settings) && ok)) s.settings = Beside(s.settings);
    // An explicit count starts at 1. Leaving the key out keeps 0, which stands for the whole
    // video.
    if (v["frames"]) ok = Integer(v["frames"], "video frames", 1, kMaxStepFrames, s.frames) && ok;
  }
  if (!ok) return std::nullopt;
  std::error_code ec;
  // Comes after Beside has resolved the name, so the path tested is the one the step carries.
  if (!std::filesystem::exists(s.file, ec)) {
    Error(fileNode, "video: no file or folder \"" + s.file + "\"");
    return std::nullopt;
  }
  return s;
}

// `h` must already be filled in, as wait depends on its fps. The keys handled here and the set
// kSteps in Parse have to agree: the final nullopt adds no error, so a key known to kSteps alone
// would be dropped without a message.
std::optional<StepAction> Parser::StepOf(const std::string& key, const YAML::Node& v, const ScenarioHeader& h) {
  if (key == "click") {
    ClickStep s;
    if (!Text(v, "click", s.object)) return std::nullopt;
    return s;
  }
  if (key == "frames") {
    FramesStep s;
    if (!Integer(v, "frames", 0, kMaxStepFrames, s.count)) return std::nullopt;
    return s;
  }
  if (key == "wait") {
    WaitStep s;
    if (!Number(v, "wait", 0, 1e12, s.seconds)) return std::nullopt;
    // Compared as doubles, before any conversion to a frame count, because seconds may be as large
    // as 1e12. At 60 fps, 20000 s would be 1,200,000 frames and is refused; 16000 s is 960,000 and
    // passes.
    if (s.seconds * h.fps > static_cast<double>(kMaxStepFrames)) {
      Error(v, fmt::format("wait: {} s is more than {} frames at {} fps", s.seconds, kMaxStepFrames, h.fps));
      return std::nullopt;
    }
    return s;
  }
  if (key == "tap") return Pointer(PointerStep::Tap, key, v);
  if (key == "press") return Pointer(PointerStep::Press, key, v);
  if (key == "release") return Pointer(PointerStep::Release, key, v);
  if (key == "move") return Pointer(PointerStep::Move, key, v);
  if (key == "drag") return Drag(v);
  if (key == "wheel") {
    double d = 0;
    if (!Number(v, "wheel", -1e6, 1e6, d)) return std::nullopt;
    return WheelStep{static_cast<float>(d)};
  }
  if (key == "pinch") return Pinch(v);
  if (key == "key") return Key(v);
  if (key == "call") return Call(v);
  if (key == "marker") return Marker(v);
  if (key == "gem_button") return GemButton(v);
  if (key == "expect") return Expect(v);
  if (key == "pause") {
    PauseStep s;
    if (!Bool(v, "pause", s.paused)) return std::nullopt;
    return s;
  }
  if (key == "video") return Video(v);
  if (key == "permission") {
    std::string p = v.IsScalar() ? v.Scalar() : "";
    if (p != "granted" && p != "denied") {
      Error(v, "permission: expected granted or denied");
      return std::nullopt;
    }
    return PermissionStep{p == "granted"};
  }
  if (key == "dump") {
    DumpStep s;
    if (!Text(v, "dump", s.object)) return std::nullopt;
    return s;
  }
  return std::nullopt;
}

void Parser::Parse(const YAML::Node& doc, Scenario& out) {
  if (doc.IsNull()) return;  // an empty file: the start scene and nothing else
  if (!doc.IsMap()) {
    Error(doc, "expected a map with the header keys and steps:");
    return;
  }
  // The result is left unused on purpose of going on: an unknown key is already in the error list,
  // and the header and steps are still checked.
  Keys(doc, "scenario", {"start", "seed", "fps", "screen", "permission", "tracker", "scenes", "save_folder", "steps"});
  Header(doc, out.header);
  YAML::Node steps = doc["steps"];
  // Both a missing `steps` and an empty one give a scenario with a header alone.
  if (!steps || steps.IsNull()) return;
  if (!steps.IsSequence()) {
    Error(steps, "steps: expected a list of steps");
    return;
  }
  int64_t total = 0;
  bool overLimit = false;
  static const std::set<std::string> kSteps = {"click", "frames", "wait",   "tap",    "press", "release", "move",
                                               "drag",  "wheel",  "pinch",  "key",    "call",  "marker",
                                               "expect", "dump",  "pause",  "video", "gem_button", "permission"};
  for (YAML::Node item : steps) {
    // One key per item keeps the order of steps plain. A step written as {click: A, wait: 1} has
    // two keys and is refused.
    if (!item.IsMap() || item.size() != 1) {
      Error(item, "a step is a map with one key (click, frames, wait, tap, press, release, move, drag, wheel, pinch, "
                  "key, call, marker, gem_button, expect, dump, pause, video, permission)");
      continue;
    }
    auto kv = *item.begin();
    std::string key = kv.first.IsScalar() ? kv.first.Scalar() : "";
    if (!kSteps.count(key)) {
      Error(kv.first, "unknown step \"" + key + "\"" + DidYouMean(key, {kSteps.begin(), kSteps.end()}));
      continue;
    }
    auto action = StepOf(key, kv.second, out.header);
    if (!action) continue;
    total += FramesOf(*action, out.header.fps);
    // Reaching the limit exactly is allowed: ten steps of 1,000,000 frames fit, and a click after
    // them brings the total to 10,000,002 and is reported. The flag keeps every later step from
    // repeating the message.
    if (total > kMaxScenarioFrames && !overLimit) {
      overLimit = true;
      Error(kv.first, fmt::format("the steps up to here run more than {} frames", kMaxScenarioFrames));
    }
    // Counts the steps accepted so far, so the error falls on the first one beyond the limit.
    // Unlike the other errors it ends the parsing, which bounds the work on a huge file.
    if (out.steps.size() == kMaxScenarioSteps) {
      Error(kv.first, fmt::format("more than {} steps", kMaxScenarioSteps));
      return;
    }
    // Keeps the line of the step's key, so that a problem met while running can still be traced to
    // the file.
    out.steps.push_back(Step{Line(kv.first), std::move(*action)});
  }
}

// Takes a function instead of a loaded node so that exceptions thrown while loading are caught
// here together with those thrown while the nodes are read.
std::optional<Scenario> ParseDocument(const std::function<YAML::Node()>& load, const std::string& file,
                                      std::vector<std::string>& errors) {
  Scenario s;
  s.file = file;
  // The list may already hold messages from the caller, so success is judged by growth and not by
  // emptiness.
  size_t before = errors.size();
  try {
    YAML::Node doc = load();
    Parser(file, errors).Parse(doc, s);
  } catch (const YAML::BadFile&) {
    errors.push_back(file + ": cannot read the scenario file");
  } catch (const YAML::Exception& e) {
    errors.push_back(YamlErrorText(file, e));
  }
  if (errors.size() != before) return std::nullopt;
  return s;
}

}  // namespace

std::optional<Scenario> ParseScenario(const std::string& file, std::vector<std::string>& errors) {
  std::error_code ec;
  // Turns away folders and missing files before the loader runs, with the same wording as a file
  // that fails to open. The error_code keeps the test from throwing.
  if (!std::filesystem::is_regular_file(file, ec)) {
    errors.push_back(file + ": cannot read the scenario file");
    return std::nullopt;
  }
  return ParseDocument([&] { return LoadYamlFile(file); }, file, errors);
}

// The folder of `file` also anchors relative video, calibration and settings paths, so it matters
// even though the file itself is not opened.
std::optional<Scenario> ParseScenarioText(const std::string& text, const std::string& file,
                                          std::vector<std::string>& errors) {
  return ParseDocument([&] { return YAML::Load(text); }, file, errors);
}

std::string SaveFolderOf(const std::string& setting, const ScenarioHeader& h, std::optional<ScratchFolder>& fresh,
                         bool& made) {
  made = true;
  // The setting wins over the header and is taken literally: the word fresh has its special
  // meaning in the header alone.
  if (!setting.empty()) return setting;
  if (h.saveFolder != "fresh") return h.saveFolder;
  // emplace destroys a folder object already held in `fresh` before making the new one. The path
  // returned below belongs to that object, so the caller must keep it while the folder is in use.
  fresh.emplace();
  made = !fresh->path.empty();
  return fresh->path.string();
}

}  // namespace gemar
