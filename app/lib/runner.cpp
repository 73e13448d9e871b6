#include "app/lib/runner.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>

#include "app/lib/field_text.h"
#include "app/lib/registry.h"
#include "app/lib/scenario.h"
#include "app/lib/scene_query.h"
#include "platform/ar/camera/camera_feed.h"
#include "platform/ar/camera/frame_source.h"
#include "platform/ar/camera_device.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"

namespace gemar {

namespace {

// A wait whose game time stands still this many frames in a row (time scale 0)
// can never end; it is reported instead of spinning to the frame limit.
constexpr int kStalledFrames = 10'000;

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
std::string PointText(Vec2 p) { return fmt::format("({}, {})", p.x, p.y); }

// Thrown out of the steps when the run reaches the time it was asked to stop at.
struct StopReached {};

class Player {
 public:
  Player(World& world, const Scenario& scenario, std::optional<double> stopAt)
      : world_(world), scenario_(scenario), stopAt_(stopAt) {
    dt_ = 1.0f / static_cast<float>(scenario.header.fps);
  }

  // Loads the start scene in the first frame; false when it did not load.
  bool Start(int startIndex);
  void Play(const Step& step);
  int failures() const { return failures_; }
  // After the steps: frames until the stop time; false when game time stands still.
  bool RunOnToStop();

 private:
  void Frame() {
    world_.Frame(dt_);
    if (stopAt_ && world_.time().time >= *stopAt_ - 1e-9) throw StopReached{};
  }
  void Frames(int64_t n) {
    for (int64_t i = 0; i < n; ++i) Frame();
  }
  void Fail(int line, const std::string& expected, const std::string& found) {
    ++failures_;
    world_.trace().Add("expect", {{"failed", expected}, {"found", found}, {"line", int64_t{line}}});
  }

  void Do(int line, const ClickStep& s);
  void Do(int, const FramesStep& s) { Frames(s.count); }
  void Do(int line, const WaitStep& s);
  void Do(int line, const PointerStep& s);
  void Do(int line, const DragStep& s);
  void Do(int, const WheelStep& s) {
    world_.input().QueueWheel(s.delta);
    Frame();
  }
  void Do(int line, const PinchStep& s);
  void Do(int line, const KeyStep& s);
  void Do(int line, const CallStep& s);
  void Do(int, const MarkerStep& s) {
    world_.tracker().Queue(s.report);
    Frame();
  }
  void Do(int line, const ExpectStep& s);
  void Do(int line, const DumpStep& s);
  void Do(int, const PauseStep& s) {
    world_.device().SetPaused(s.paused);
    Frame();
  }

  void Do(int line, const VideoStep& s);

  void ExpectField(int line, const ExpectStep& s);
  void ExpectTrace(int line, const ExpectStep& s);
  bool CallArg(const OpInfo& op, const YAML::Node& arg, Value& out, std::string& error);

  World& world_;
  const Scenario& scenario_;
  float dt_ = 1.0f / 60;
  std::optional<double> stopAt_;
  int failures_ = 0;
  std::map<std::string, size_t> traceSeen_;  // per kind: events already looked at by an expect
};

bool Player::Start(int startIndex) {
  world_.scenes().LoadScene(startIndex);
  Frame();
  if (world_.scenes().GetActiveScene().buildIndex == startIndex) return true;
  const std::string& path = world_.scenes().buildList()[static_cast<size_t>(startIndex)];
  Fail(scenario_.header.startLine, "start: scene " + Quoted(path) + " loaded",
       "the scene did not load (its problems are in the log)");
  return false;
}

bool Player::RunOnToStop() {
  double last = world_.time().time;
  for (int64_t n = 0, still = 0; n < kMaxStepFrames && still < kStalledFrames; ++n) {
    Frame();
    still = world_.time().time > last ? 0 : still + 1;
    last = world_.time().time;
  }
  return false;
}

void Player::Play(const Step& step) {
  std::visit([&](const auto& s) { Do(step.line, s); }, step.action);
}

void Player::Do(int line, const ClickStep& s) {
  std::string expected = "click: " + Quoted(s.object);
  GameObject* obj = world_.Find(s.object, true);
  if (!obj) return Fail(line, expected, "not reachable: no object at " + Quoted(s.object));
  if (!obj->activeInHierarchy()) return Fail(line, expected, "not reachable: the object is inactive");
  ClickTarget c = ClickTargetOf(*obj);
  if (!c.control) return Fail(line, expected, "not reachable: the object has no Button, Toggle, Dropdown or Slider");
  if (!c.control->enabled()) return Fail(line, expected, fmt::format("not reachable: its {} is disabled", c.type));
  if (!c.interactable) return Fail(line, expected, fmt::format("not reachable: its {} is not interactable", c.type));
  std::optional<Vec2> at = world_.ui().ScreenCenterOf(*obj);
  if (!at) return Fail(line, expected, "not reachable: the object is not on a canvas");
  // An open drop-down list takes the next press wherever it lands (it closes);
  // only that drop-down's own caption is still reached.
  if (Dropdown* open = world_.ui().OpenDropdown(); open && open != c.control)
    return Fail(line, expected,
                "not reachable: the open list of " + Quoted(open->gameObject().Path()) + " takes the press");
  if (world_.ui().ControlAt(*at) != c.control) {
    // Something else is on top there (a panel, another control) or nothing catches the pointer.
    Graphic* top = world_.ui().RaycastTop(*at);
    return Fail(line, expected, "not reachable: a press at " + PointText(*at) + " lands on " +
                                    (top ? Quoted(top->gameObject().Path()) : std::string("nothing")));
  }
  world_.input().QueuePress(*at);
  Frame();
  world_.input().QueueRelease(*at);
  Frame();
}

void Player::Do(int line, const WaitStep& s) {
  double until = world_.time().time + s.seconds - 1e-6;
  double last = world_.time().time;
  int still = 0;
  for (int64_t n = 0; world_.time().time < until; ++n) {
    if (n >= kMaxStepFrames || still >= kStalledFrames)
      return Fail(line, fmt::format("wait: {} s of game time", s.seconds),
                  fmt::format("game time stood at {:.3f} s (time scale {})", world_.time().time, world_.time().timeScale));
    Frame();
    still = world_.time().time > last ? 0 : still + 1;
    last = world_.time().time;
  }
}

void Player::Do(int, const PointerStep& s) {
  Input& in = world_.input();
  if (s.action == PointerStep::Release) in.QueueRelease(s.at, s.pointer);
  else in.QueuePress(s.at, s.pointer);
  Frame();
  if (s.action == PointerStep::Tap) {
    in.QueueRelease(s.at, s.pointer);
    Frame();
  }
}

void Player::Do(int, const DragStep& s) {
  Input& in = world_.input();
  in.QueuePress(s.from, s.pointer);
  Frame();
  for (int i = 1; i <= s.frames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(s.frames);
    in.QueueMove(s.from + (s.to - s.from) * t, s.pointer);
    Frame();
  }
  in.QueueRelease(s.to, s.pointer);
  Frame();
}

void Player::Do(int, const PinchStep& s) {
  Input& in = world_.input();
  const auto& o = world_.options();
  Vec2 c = s.center.value_or(Vec2(o.screenWidth / 2.0f, o.screenHeight / 2.0f));
  auto fingers = [&](float distance, auto queue) {
    (in.*queue)(c - Vec2(distance / 2, 0), 0);
    (in.*queue)(c + Vec2(distance / 2, 0), 1);
  };
  fingers(s.from, &Input::QueuePress);
  Frame();
  for (int i = 1; i <= s.frames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(s.frames);
    fingers(s.from + (s.to - s.from) * t, &Input::QueueMove);
    Frame();
  }
  fingers(s.to, &Input::QueueRelease);
  Frame();
}

void Player::Do(int, const KeyStep& s) {
  if (s.down) {
    world_.input().QueueKey(s.key, *s.down);
    Frame();
    return;
  }
  world_.input().QueueKey(s.key, true);
  Frame();
  world_.input().QueueKey(s.key, false);
  Frame();
}

bool Player::CallArg(const OpInfo& op, const YAML::Node& arg, Value& out, std::string& error) {
  bool given = arg.IsDefined() && !arg.IsNull();
  if (op.arg == ArgKind::None) {
    if (given) error = "the operation takes no argument";
    return !given;
  }
  if (!given) {
    error = std::string("the operation needs an argument (") + ArgKindName(op.arg) + ")";
    return false;
  }
  const std::string& s = arg.Scalar();
  const char* end = s.data() + s.size();
  switch (op.arg) {
    case ArgKind::Bool:
      if (s == "true" || s == "false") {
        out = s == "true";
        return true;
      }
      break;
    case ArgKind::Int: {
      int v = 0;
      auto [p, ec] = std::from_chars(s.data(), end, v);
      if (ec == std::errc() && p == end && !s.empty()) {
        out = v;
        return true;
      }
      break;
    }
    case ArgKind::Float: {
      float v = 0;
      auto [p, ec] = std::from_chars(s.data(), end, v);
      if (ec == std::errc() && p == end && !s.empty() && std::isfinite(v)) {
        out = v;
        return true;
      }
      break;
    }
    case ArgKind::String: out = s; return true;
    case ArgKind::Object:
      if (GameObject* obj = world_.Find(s, true)) {
        out = Handle<GameObject>(obj);
        return true;
      }
      error = "the argument names no object: " + Quoted(s);
      return false;
    case ArgKind::None: break;
  }
  error = std::string("the argument ") + Quoted(s) + " is not " + ArgKindName(op.arg);
  return false;
}

void Player::Do(int line, const CallStep& s) {
  std::string expected = "call: " + (s.type.empty() ? Quoted(s.object) : s.type) + " " + s.op;
  Component* receiver = nullptr;
  if (!s.type.empty()) {
    const TypeInfo* type = world_.registry().Find(s.type);
    if (!type) return Fail(line, expected, "no component type " + Quoted(s.type));
    receiver = FirstComponentOfType(world_, *type);
    if (!receiver) return Fail(line, expected, "no " + s.type + " in the active scene");
    if (!receiver->type().FindOp(s.op)) return Fail(line, expected, s.type + " has no operation " + Quoted(s.op));
  } else {
    GameObject* obj = world_.Find(s.object, true);
    if (!obj) return Fail(line, expected, "no object at " + Quoted(s.object));
    receiver = obj->FindOpReceiver(s.op);
    if (!receiver) return Fail(line, expected, "no component of " + Quoted(s.object) + " has the operation " + Quoted(s.op));
  }
  const OpInfo* op = receiver->type().FindOp(s.op, s.arg && !s.arg.IsNull());
  Value arg;
  std::string error;
  if (!CallArg(*op, s.arg, arg, error)) return Fail(line, expected, error);
  op->call(*receiver, arg);
}

void Player::Do(int line, const ExpectStep& s) {
  const SceneInfo& scene = world_.scenes().GetActiveScene();
  std::string none = "no scene is loaded";
  switch (s.form) {
    case ExpectStep::Scene:
      if (scene.name != s.text) Fail(line, "scene " + Quoted(s.text), scene.path.empty() ? none : "scene " + Quoted(scene.name));
      return;
    case ExpectStep::ScenePath:
      if (scene.path != s.text)
        Fail(line, "scene_path " + Quoted(s.text), scene.path.empty() ? none : "scene_path " + Quoted(scene.path));
      return;
    case ExpectStep::BuildIndex:
      if (scene.buildIndex != s.index)
        Fail(line, fmt::format("build_index {}", s.index),
             scene.path.empty() ? none : fmt::format("build_index {}", scene.buildIndex));
      return;
    case ExpectStep::Exists:
      if ((world_.Find(s.text, true) != nullptr) != s.exists)
        Fail(line, (s.exists ? "object " : "no object ") + Quoted(s.text),
             s.exists ? "no object at " + Quoted(s.text) : "an object at " + Quoted(s.text));
      return;
    case ExpectStep::Active: {
      std::string expected = fmt::format("object {} active: {}", Quoted(s.text), s.active);
      GameObject* obj = world_.Find(s.text, true);
      if (!obj) Fail(line, expected, "no object at " + Quoted(s.text));
      else if (obj->activeInHierarchy() != s.active) Fail(line, expected, fmt::format("active: {}", !s.active));
      return;
    }
    case ExpectStep::Field: return ExpectField(line, s);
    case ExpectStep::Trace: return ExpectTrace(line, s);
  }
}

void Player::ExpectField(int line, const ExpectStep& s) {
  std::string expected = (s.type.empty() ? Quoted(s.text) : s.type) + " " + s.field + " equals " + FieldText(s.equals);
  if (s.within != 1e-4) expected += fmt::format(" within {}", s.within);
  std::optional<YAML::Node> value;
  std::string error;
  if (!s.type.empty()) {
    const TypeInfo* type = world_.registry().Find(s.type);
    if (!type) return Fail(line, expected, "no component type " + Quoted(s.type));
    Component* c = FirstComponentOfType(world_, *type);
    if (!c) return Fail(line, expected, "no " + s.type + " in the active scene");
    value = ReadComponentField(*c, s.field, error);
  } else {
    GameObject* obj = world_.Find(s.text, true);
    if (!obj) return Fail(line, expected, "no object at " + Quoted(s.text));
    value = ReadObjectField(*obj, s.field, error);
  }
  if (!value) return Fail(line, expected, error);
  if (!FieldEquals(s.equals, *value, s.within)) Fail(line, expected, FieldText(*value));
}

void Player::ExpectTrace(int line, const ExpectStep& s) {
  const auto& events = world_.trace().events();
  size_t from = traceSeen_[s.text];
  traceSeen_[s.text] = events.size();
  int64_t count = 0;
  bool contains = false;
  const TraceEvent* last = nullptr;
  for (size_t i = from; i < events.size(); ++i) {
    if (events[i].kind != s.text) continue;
    ++count;
    last = &events[i];
    if (s.contains && events[i].Text().find(*s.contains) != std::string::npos) contains = true;
  }
  std::string kind = s.text;
  if (s.count) {
    if (count != *s.count) Fail(line, fmt::format("trace {} count {}", kind, *s.count), fmt::format("count {}", count));
  } else if (s.contains) {
    if (!contains)
      Fail(line, fmt::format("trace {} contains {}", kind, Quoted(*s.contains)),
           last ? fmt::format("{} {} events, none contains it; the last: {}", count, kind, Quoted(last->Text()))
                : "no " + kind + " event");
  } else if (count == 0) {
    Fail(line, "trace " + kind, "no " + kind + " event");
  }
}

void Player::Do(int line, const VideoStep& s) {
  std::string expected = "video: " + Quoted(s.file);
  MarkerModel marker;
  TrackerSettings settings;
  std::optional<CameraIntrinsics> calibration;
  std::string error;
  if (!LoadMarker(world_.options().assetsDir + "/marker/gem.yaml", marker, error)) return Fail(line, expected, error);
  if (!s.settings.empty() && !LoadTrackerSettings(s.settings, settings, error)) return Fail(line, expected, error);
  if (!s.calibration.empty()) {
    CameraIntrinsics c;
    if (!LoadCalibration(s.calibration, c, error)) return Fail(line, expected, error);
    calibration = c;
  }
  FrameSource source;
  if (!source.Open(s.file, error)) return Fail(line, expected, error);
  CameraTracker tracker(std::move(marker), settings, calibration);
  CameraFeed feed(world_, tracker, s.target);
  // Status changes and button presses go into the trace, so that a run says
  // what the tracker saw; the frame times are the run's own clock.
  std::optional<TrackingStatus> last;
  for (int64_t n = 0; s.frames == 0 || n < s.frames; ++n) {
    cv::Mat frame;
    std::string problem;
    FrameSource::Next next = source.Read(frame, problem);
    if (next == FrameSource::Next::End) break;
    if (next == FrameSource::Next::Unreadable) world_.trace().Add("video", {{"frame", n}, {"problem", problem}});
    TrackResult r = feed.Feed(frame, world_.time().time);
    if (!last || *last != r.status)
      world_.trace().Add("video", {{"frame", n}, {"status", std::string(EnumName(r.status))}});
    last = r.status;
    for (const ButtonChange& c : r.buttonChanges)
      world_.trace().Add("video", {{"frame", n}, {"button", c.name}, {"pressed", c.pressed}});
    Frame();
  }
  if (!last) Fail(line, expected, "no frame could be read");
}

void Player::Do(int line, const DumpStep& s) {
  if (s.object == kGuiDumpName) {
    // What the last frame's repaint pass drew, one event per thing, so that an
    // expect on the trace can find a label's text; one event when it drew nothing.
    std::vector<TraceFields> drawn = GuiDumpFields(world_);
    if (drawn.empty()) world_.trace().Add("dump", {{"gui", std::string("nothing drawn")}});
    for (TraceFields& f : drawn) world_.trace().Add("dump", std::move(f));
    return;
  }
  GameObject* obj = world_.Find(s.object, true);
  if (!obj) return Fail(line, "dump: " + Quoted(s.object), "no object at " + Quoted(s.object));
  std::vector<std::pair<std::string, TraceValue>> fields = {
      {"object", obj->Path()},
      {"active", obj->activeInHierarchy()},
      {"activeSelf", obj->activeSelf()},
      {"position", VecText(obj->transform().position())},
      {"rotation", VecText(obj->transform().eulerAngles())},
      {"scale", VecText(obj->transform().localScale)},
  };
  for (auto& [name, text] : DumpFields(*obj)) fields.emplace_back(name, text);
  world_.trace().Add("dump", std::move(fields));
}

WorldOptions OptionsFor(const ScenarioHeader& h) {
  WorldOptions o;
  o.scenesDir = h.scenesDir.empty() ? "scenes" : h.scenesDir;
  o.assetsDir = "assets";
  o.headless = true;
  o.screenWidth = h.screenWidth;
  o.screenHeight = h.screenHeight;
  return o;
}

// The build index of the start scene, or -1 after writing why there is none.
int StartIndex(const Scenario& s, const SceneManager& scenes, std::ostream& err) {
  const ScenarioHeader& h = s.header;
  int count = scenes.sceneCountInBuildSettings();
  int index = h.startByIndex ? h.startIndex : scenes.IndexOf(h.startName);
  if (index >= 0 && index < count) return index;
  if (h.startByIndex) err << fmt::format("{}:{}: start: no scene at build index {} (the build list holds {})\n", s.file, h.startLine, h.startIndex, count);
  else err << fmt::format("{}:{}: start: \"{}\" is not a scene of the build list\n", s.file, h.startLine, h.startName);
  return -1;
}

// A scenario's `save_folder: fresh`: a new empty folder that goes with the run.
struct FreshFolder {
  std::string path;
  FreshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gemar-save-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~FreshFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

int Run(const Scenario& scenario, const RunOptions& options, std::ostream& out, std::ostream& err) {
  const ScenarioHeader& h = scenario.header;
  WorldOptions worldOptions = OptionsFor(h);
  std::optional<FreshFolder> fresh;
  if (!options.saveFolder.empty()) {
    worldOptions.dataFolder = options.saveFolder;
  } else if (h.saveFolder == "fresh") {
    fresh.emplace();
    if (fresh->path.empty()) {
      err << scenario.file << ": save_folder: no fresh folder could be made in the temporary folder\n";
      return 2;
    }
    worldOptions.dataFolder = fresh->path;
  } else {
    worldOptions.dataFolder = h.saveFolder;
  }
  World world(AppRegistry(), worldOptions);
  Random::InitState(h.seed);
  world.device().SetPermissionGranted(h.permission == Permission::Granted);
  world.device().SetPermissionAnswer(h.permission != Permission::Denied);
  for (auto& [name, on] : h.tracker) world.cameraDevice().SetCapability(name, on);
  std::string error;
  if (!world.scenes().ReadBuildList(error)) {
    if (h.scenesDir.empty()) err << scenario.file << ": " << error << "\n";
    else err << fmt::format("{}:{}: scenes: {}\n", scenario.file, h.scenesLine, error);
    return 2;
  }
  int start = StartIndex(scenario, world.scenes(), err);
  if (start < 0) return 2;
  world.trace().SetSink([&](const TraceEvent& e) { out << (options.jsonl ? FormatJson(e) : FormatText(e)) << '\n'; });
  Player player(world, scenario, options.stopAt);
  bool stopped = false;
  try {
    if (player.Start(start)) {
      for (const Step& step : scenario.steps) player.Play(step);
      if (options.stopAt && !player.RunOnToStop())
        err << fmt::format("{}: the run never reached {} s: game time stopped at {:.3f} s (time scale {})\n",
                           scenario.file, *options.stopAt, world.time().time, world.time().timeScale);
    }
  } catch (const StopReached&) {
    stopped = true;
  }
  world.trace().SetSink(nullptr);
  if (stopped && options.atStop) options.atStop(world);
  if (options.simulatedSeconds) *options.simulatedSeconds = world.time().time;
  out.flush();
  if (player.failures() == 0) return 0;
  err << fmt::format("{}: {} expectation{} failed\n", scenario.file, player.failures(), player.failures() == 1 ? "" : "s");
  return 1;
}

}  // namespace

int RunScenarioFile(const std::string& file, const RunOptions& options, std::ostream& out, std::ostream& err) {
  std::vector<std::string> errors;
  std::optional<Scenario> scenario = ParseScenario(file, errors);
  if (!scenario) {
    for (auto& e : errors) err << e << "\n";
    return 2;
  }
  try {
    return Run(*scenario, options, out, err);
  } catch (const std::exception& e) {
    // Nothing a scenario says should get here; if it does, say so rather than die.
    err << file << ": the run stopped: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace gemar
