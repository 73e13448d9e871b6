/*
 * Plays the steps of a scenario against a running world, one frame at a time. The caller runs a
 * world frame after each Tick that returns true and stops when it returns false. A step does its
 * work in one of three ways: at once, as input entries queued with Then that are sent one per
 * frame, or as a function in `running_` that is asked before each frame whether it needs another.
 * Input goes out through StepInput, which WorldInput implements by feeding the world's input,
 * tracker and device. A step that cannot be done or an expectation that does not hold is recorded
 * by Fail, and play goes on with the next step.
 */
#include "app/lib/step_interpreter.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <memory>

#include "app/camera/camera_module.h"
#include "app/lib/field_text.h"
#include "app/lib/scene_query.h"
#include "platform/ar/image_target.h"
#include "platform/ar/virtual_button.h"
#include "platform/device/device.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"

namespace gemar {

namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
std::string PointText(Vec2 p) { return fmt::format("({}, {})", p.x, p.y); }

// The value of a scalar argument, or why it is not one of `kind`.
bool ScalarArg(ArgKind kind, const std::string& s, Value& out) {
  const char* end = s.data() + s.size();
  switch (kind) {
    case ArgKind::Bool:
      if (s != "true" && s != "false") return false;
      out = s == "true";
      return true;
    case ArgKind::Int: {
      int v = 0;
      auto [p, ec] = std::from_chars(s.data(), end, v);
      // The whole text has to be the number: "12" fits, while "12x", "1.5", "+12" and a value too
      // large for an int do not.
      if (ec != std::errc() || p != end || s.empty()) return false;
      out = v;
      return true;
    }
    case ArgKind::Float: {
      float v = 0;
      auto [p, ec] = std::from_chars(s.data(), end, v);
      // from_chars also reads "inf" and "nan", so these are turned down separately.
      if (ec != std::errc() || p != end || s.empty() || !std::isfinite(v)) return false;
      out = v;
      return true;
    }
    case ArgKind::String: out = s; return true;
    // CallArg deals with both kinds before it gets here: an object has to be looked up in the
    // world, and an operation without an argument has nothing to parse.
    case ArgKind::Object:
    case ArgKind::None: return false;
  }
  return false;
}

// The argument of a call step as the operation takes it; false with `error` set when it does not fit.
bool CallArg(World& world, const OpInfo& op, const YAML::Node& arg, Value& out, std::string& error) {
  // An argument left out and an explicit null both count as not given. A quoted empty string is a
  // scalar, so it does count as given.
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
  if (op.arg == ArgKind::Object) {
    GameObject* obj = world.Find(s, true);
    if (obj) out = Handle<GameObject>(obj);
    else error = "the argument names no object: " + Quoted(s);
    return obj != nullptr;
  }
  if (ScalarArg(op.arg, s, out)) return true;
  error = std::string("the argument ") + Quoted(s) + " is not " + ArgKindName(op.arg);
  return false;
}

// Why a click on `obj` cannot land on its control, or "" when it can.
std::string ClickProblem(World& world, const std::string& path, GameObject* obj, std::optional<Vec2>& at) {
  // The checks run from the object outwards, and the first that fails gives the message. Later
  // ones lean on earlier ones: the control must exist before its state is read, and the screen
  // point before anything is tested at it. `at` may be set even when a problem is returned, so it
  // is of use only with "".
  if (!obj) return "not reachable: no object at " + Quoted(path);
  if (!obj->activeInHierarchy()) return "not reachable: the object is inactive";
  ClickTarget c = ClickTargetOf(*obj);
  if (!c.control) return "not reachable: the object has no Button, Toggle, Dropdown or Slider";
  if (!c.control->enabled()) return fmt::format("not reachable: its {} is disabled", c.type);
  if (!c.interactable) return fmt::format("not reachable: its {} is not interactable", c.type);
  // Only this one point is tested and pressed. A control whose centre is covered counts as
  // unreachable even when its edge is free.
  at = world.ui().ScreenCenterOf(*obj);
  if (!at) return "not reachable: the object is not on a canvas";
  // An open drop-down list takes the next press wherever it lands (it closes);
  // only that drop-down's own caption is still reached.
  if (Dropdown* open = world.ui().OpenDropdown(); open && open != c.control)
    return "not reachable: the open list of " + Quoted(open->gameObject().Path()) + " takes the press";
  if (world.ui().ControlAt(*at) == c.control) return "";
  // Something else is on top there (a panel, another control) or nothing catches the pointer.
  Graphic* top = world.ui().RaycastTop(*at);
  return "not reachable: a press at " + PointText(*at) + " lands on " +
         (top ? Quoted(top->gameObject().Path()) : std::string("nothing"));
}

// Callers count i from 1 to `count`, so the start is left out and the end is reached: from x 0 to
// 100 in 4 steps gives 25, 50, 75, 100. With a count of 0 their loops do not run, so nothing is
// divided by zero.
Vec2 Between(Vec2 from, Vec2 to, int i, int count) {
  return from + (to - from) * (static_cast<float>(i) / static_cast<float>(count));
}

}  // namespace

void WorldInput::Pointer(PointerPhase phase, Vec2 screen, int pointer) {
  Input& in = world_.input();
  if (phase == Down) in.QueuePress(screen, pointer);
  else if (phase == Move) in.QueueMove(screen, pointer);
  else in.QueueRelease(screen, pointer);
}
void WorldInput::Wheel(float delta) { world_.input().QueueWheel(delta); }
void WorldInput::Key(KeyCode key, bool down) { world_.input().QueueKey(key, down); }
void WorldInput::Marker(const MarkerReport& report) { world_.tracker().Queue(report); }
void WorldInput::GemButton(const VirtualButtonReport& report) { world_.tracker().Queue(report); }
void WorldInput::Pause(bool paused) { world_.device().SetPaused(paused); }

StepInterpreter::StepInterpreter(World& world, const Scenario& scenario, StepInput& input)
    : world_(world), scenario_(scenario), input_(input) {}

StepInterpreter::~StepInterpreter() = default;

// Loops until something needs a frame, so steps that act at once run back to back with no frame
// between them. For a click followed by an expect, the first Tick sends the press, the second the
// release, and the third begins the expect, which thus sees the world after the release's frame,
// and returns false.
bool StepInterpreter::Tick() {
  for (;;) {
    if (running_) {
      if (running_()) return true;
      // Cleared before the next step begins; a finished wait or video would otherwise be asked
      // again and could report its failure once more.
      running_ = nullptr;
    }
    if (!frames_.empty()) {
      FrameInput input = std::move(frames_.front());
      frames_.pop_front();
      // An empty entry is allowed and just lets a frame pass without input.
      if (input) input(input_);
      return true;
    }
    if (next_ >= scenario_.steps.size()) return false;
    // The index moves on before the step runs, so a step that fails is not tried again.
    Begin(scenario_.steps[next_++]);
  }
}

void StepInterpreter::Begin(const Step& step) {
  // Overload resolution picks the Do for the step's type, so adding a type to the variant without
  // a matching Do stops the build.
  std::visit([&](const auto& s) { Do(step.line, s); }, step.action);
}

// Keeps the problem for the caller and also puts it in the trace, under the kind "expect" even
// when the failing step is a click or a call. It does not end play: callers return right after it,
// having queued nothing.
void StepInterpreter::Fail(int line, const std::string& expected, const std::string& found) {
  problems_.push_back(fmt::format("{}:{}: {}: {}", scenario_.file, line, expected, found));
  world_.trace().Add("expect", {{"failed", expected}, {"found", found}, {"line", int64_t{line}}});
}

// Reachability and position are settled when the step begins. Press and release then go to that
// same point in two successive frames, even if the control moves in between.
void StepInterpreter::Do(int line, const ClickStep& s) {
  std::optional<Vec2> at;
  std::string problem = ClickProblem(world_, s.object, world_.Find(s.object, true), at);
  if (!problem.empty()) return Fail(line, "click: " + Quoted(s.object), problem);
  Vec2 p = *at;
  Then([p](StepInput& in) { in.Pointer(StepInput::Down, p, 0); });
  Then([p](StepInput& in) { in.Pointer(StepInput::Up, p, 0); });
}

// Counted as they run rather than queued one entry a frame: a long `frames`
// step would otherwise take memory in proportion to its length up front.
void StepInterpreter::Do(int, const FramesStep& s) {
  // The count is tested before it is lowered: 3 gives true for 3, 2 and 1, then false, which makes
  // three frames. Zero or less takes no frame.
  running_ = [left = s.count]() mutable { return left-- > 0; };
}

void StepInterpreter::Do(int line, const WaitStep& s) {
  // Game time is a sum of frame steps and can end a hair short of the mark through rounding;
  // without the small allowance such a wait would run one frame too long.
  double until = world_.time().time + s.seconds - 1e-6;
  running_ = [this, line, seconds = s.seconds, until, last = world_.time().time, n = int64_t{0}, still = 0]() mutable {
    const Time& time = world_.time();
    if (n > 0) {  // the step's previous frame has run
      // Counts frames in a row in which game time stood still. Any progress starts the count
      // again, so a short freeze does not fail the wait.
      still = time.time > last ? 0 : still + 1;
      last = time.time;
    }
    // Tested before the limits, so a wait that gets there on its last permitted frame still
    // succeeds, and one of zero seconds takes no frame.
    if (time.time >= until) return false;
    // Two limits, as `still` alone would miss a game time that creeps forward too slowly ever to
    // arrive in reasonable time; `n` bounds that case.
    if (n >= kMaxStepFrames || still >= kStalledFrames) {
      Fail(line, fmt::format("wait: {} s of game time", seconds),
           fmt::format("game time stood at {:.3f} s (time scale {})", time.time, time.timeScale));
      return false;
    }
    ++n;
    return true;
  };
}

void StepInterpreter::Do(int, const PointerStep& s) {
  if (s.action == PointerStep::Move) {
    Then([s](StepInput& in) { in.Pointer(StepInput::Move, s.at, s.pointer); });
    return;
  }
  if (s.action == PointerStep::Release) {
    Then([s](StepInput& in) { in.Pointer(StepInput::Up, s.at, s.pointer); });
    return;
  }
  // Whatever is neither a move nor a release presses here. Only a tap lets go again, one frame
  // later; otherwise the pointer stays down until a later step releases it.
  Then([s](StepInput& in) { in.Pointer(StepInput::Down, s.at, s.pointer); });
  if (s.action == PointerStep::Tap) Then([s](StepInput& in) { in.Pointer(StepInput::Up, s.at, s.pointer); });
}

// Takes `frames` + 2 frames: the press, the moves and the release. The last move already reaches
// `to`, so the release happens where the pointer is. With `frames` 0 the pointer goes down at
// `from` and up at `to` without a move.
void StepInterpreter::Do(int, const DragStep& s) {
  Then([s](StepInput& in) { in.Pointer(StepInput::Down, s.from, s.pointer); });
  for (int i = 1; i <= s.frames; ++i) {
    Vec2 p = Between(s.from, s.to, i, s.frames);
    Then([p, s](StepInput& in) { in.Pointer(StepInput::Move, p, s.pointer); });
  }
  Then([s](StepInput& in) { in.Pointer(StepInput::Up, s.to, s.pointer); });
}

void StepInterpreter::Do(int, const WheelStep& s) {
  Then([d = s.delta](StepInput& in) { in.Wheel(d); });
}

// Two pointers `distance` apart on a horizontal line through `centre`.
void StepInterpreter::Fingers(Vec2 centre, float distance, StepInput::PointerPhase phase) {
  // Both pointers go in one entry so that they act in the same frame. A distance of 200 around x
  // 500 puts pointer 0 at 400 and pointer 1 at 600.
  Then([=](StepInput& in) {
    in.Pointer(phase, centre - Vec2(distance / 2, 0), 0);
    in.Pointer(phase, centre + Vec2(distance / 2, 0), 1);
  });
}

void StepInterpreter::Do(int, const PinchStep& s) {
  const auto& o = world_.options();
  Vec2 c = s.center.value_or(Vec2(o.screenWidth / 2.0f, o.screenHeight / 2.0f));
  Fingers(c, s.from, StepInput::Down);
  // The distance changes in equal parts after the press at `from`: 100 to 300 in 4 frames gives
  // 150, 200, 250, 300.
  for (int i = 1; i <= s.frames; ++i)
    Fingers(c, s.from + (s.to - s.from) * (static_cast<float>(i) / static_cast<float>(s.frames)), StepInput::Move);
  Fingers(c, s.to, StepInput::Up);
}

void StepInterpreter::Do(int, const KeyStep& s) {
  KeyCode key = s.key;
  // With `down` given, only that half is sent, so a key can be held across other steps; without it
  // the key goes down and comes up in the next frame.
  if (s.down) {
    Then([key, down = *s.down](StepInput& in) { in.Key(key, down); });
    return;
  }
  Then([key](StepInput& in) { in.Key(key, true); });
  Then([key](StepInput& in) { in.Key(key, false); });
}

// Why `target` (a marker step's or a video's) names no image target, or "" when it does.
std::string StepInterpreter::NoImageTarget(const std::string& target) {
  // An empty target is valid and names no particular marker, so there is nothing to look up.
  if (target.empty()) return "";
  GameObject* obj = world_.Find(target, true);
  if (!obj) return "no object at " + Quoted(target);
  return obj->GetComponent<ImageTarget>() ? "" : Quoted(target) + " has no ImageTarget";
}

void StepInterpreter::Do(int line, const MarkerStep& s) {
  if (std::string why = NoImageTarget(s.report.target); !why.empty())
    return Fail(line, "marker: target " + Quoted(s.report.target), why);
  Then([r = s.report](StepInput& in) { in.Marker(r); });
}

// As the panel does: the report goes to the buttons of that name under the
// marker (or under every marker). A name that no button there carries is a
// mistake in the scenario; a button that is there but inactive or disabled
// simply reports nothing.
void StepInterpreter::Do(int line, const GemButtonStep& s) {
  const VirtualButtonReport& r = s.report;
  if (std::string why = NoImageTarget(r.target); !why.empty())
    return Fail(line, "gem_button: target " + Quoted(r.target), why);
  bool carried = false;
  for (ImageTarget* target : world_.FindObjectsOfType<ImageTarget>(true)) {
    // Without a target each marker is searched, and one button of that name anywhere is enough.
    if (!r.target.empty() && target->gameObject().Path() != r.target) continue;
    for (VirtualButton* vb : target->gameObject().GetComponentsInChildren<VirtualButton>(true))
      carried = carried || vb->buttonName == r.button;
  }
  if (!carried) {
    std::string under = r.target.empty() ? "any marker" : Quoted(r.target);
    return Fail(line, "gem_button: " + Quoted(r.button), "no virtual button of that name under " + under);
  }
  Then([r](StepInput& in) { in.GemButton(r); });
}

void StepInterpreter::Do(int, const PauseStep& s) {
  Then([paused = s.paused](StepInput& in) { in.Pause(paused); });
}

void StepInterpreter::Do(int, const PermissionStep& s) {
  // Set directly on the device and not through StepInput, so the step takes no frame and the next
  // one already finds the new grant and answer.
  world_.device().SetPermissionGranted(s.granted);
  world_.device().SetPermissionAnswer(s.granted);
}

void StepInterpreter::Do(int line, const CallStep& s) {
  std::string expected = "call: " + (s.type.empty() ? Quoted(s.object) : s.type) + " " + s.op;
  Component* receiver = nullptr;
  if (!s.type.empty()) {
    const TypeInfo* type = world_.registry().Find(s.type);
    if (!type) return Fail(line, expected, "no component type " + Quoted(s.type));
    // Only the first component of the type is considered; when it cannot do the operation the step
    // fails, without trying a later one.
    receiver = FirstComponentOfType(world_, *type);
    if (!receiver) return Fail(line, expected, "no " + s.type + " in the active scene");
    // Looked up on the component's actual type, so an operation that only a derived type has can
    // be called through the name of its base.
    if (!receiver->type().FindOp(s.op)) return Fail(line, expected, s.type + " has no operation " + Quoted(s.op));
  } else {
    GameObject* obj = world_.Find(s.object, true);
    if (!obj) return Fail(line, expected, "no object at " + Quoted(s.object));
    receiver = obj->FindOpReceiver(s.op);
    if (!receiver) return Fail(line, expected, "no component of " + Quoted(s.object) + " has the operation " + Quoted(s.op));
  }
  // The checks above only made sure that the name is known. This lookup also passes whether an
  // argument was given, and its result decides what CallArg demands.
  const OpInfo* op = receiver->type().FindOp(s.op, s.arg && !s.arg.IsNull());
  Value arg;
  std::string error;
  if (!CallArg(world_, *op, s.arg, arg, error)) return Fail(line, expected, error);
  // Runs here, between two frames, so a following expect sees its direct effects before another
  // frame has passed.
  op->call(*receiver, arg);
}

void StepInterpreter::Do(int line, const ExpectStep& s) {
  const SceneInfo& scene = world_.scenes().GetActiveScene();
  // An empty path in the active scene's record is taken to mean that none is loaded; the three
  // scene forms below then report this text in place of a blank name or a bare index.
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
      // A missing object fails for either value, so "active: false" does not pass just because the
      // object is gone.
      if (!obj) Fail(line, expected, "no object at " + Quoted(s.text));
      else if (obj->activeInHierarchy() != s.active) Fail(line, expected, fmt::format("active: {}", !s.active));
      return;
    }
    case ExpectStep::Field: return ExpectField(line, s);
    case ExpectStep::Trace: return ExpectTrace(line, s);
  }
}

void StepInterpreter::ExpectField(int line, const ExpectStep& s) {
  std::string expected = (s.type.empty() ? Quoted(s.text) : s.type) + " " + s.field + " equals " + FieldText(s.equals);
  // The tolerance is named in the message only when it differs from 1e-4.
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

void StepInterpreter::ExpectTrace(int line, const ExpectStep& s) {
  // Counted by event number, not by place: with a retention (`--keep-events`,
  // the player) old events go and the places of the rest move.
  const Trace& trace = world_.trace();
  const auto& events = trace.events();
  // Number of the oldest event still held: with 1200 added and 1000 kept it is 200. A mark of 700
  // then starts the search at place 500, and a mark of 150, whose following events are partly
  // gone, starts it at 0.
  size_t firstKept = trace.added() - events.size();
  size_t seen = traceSeen_[s.text];
  // The mark moves whether or not the expectation holds, so each expect looks only at events added
  // since the previous one on the same kind. Marks are kept per kind; the first expect on a kind
  // starts from the oldest event held.
  traceSeen_[s.text] = trace.added();
  // The sizes are unsigned, so subtracting without this test would wrap round to a huge index.
  size_t from = seen > firstKept ? seen - firstKept : 0;
  int64_t count = 0;
  bool contains = false;
  const TraceEvent* last = nullptr;
  for (size_t i = from; i < events.size(); ++i) {
    if (events[i].kind != s.text) continue;
    ++count;
    last = &events[i];
    if (s.contains && events[i].Text().find(*s.contains) != std::string::npos) contains = true;
  }
  const std::string& kind = s.text;
  // `count` is judged first and alone: with both given, `contains` does not affect the result. A
  // count of 0 demands that no such event came. With neither given, one event of the kind is
  // enough.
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

void StepInterpreter::Do(int line, const DumpStep& s) {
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
  // Position and rotation are world values, but the scale is the local one. The component fields
  // follow under their "Type.field" names.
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

void StepInterpreter::Do(int line, const VideoStep& s) {
  std::string expected = "video: " + Quoted(s.file);
  if (std::string why = NoImageTarget(s.target); !why.empty()) return Fail(line, expected, why);
  std::string error;
  const CameraModule* camera = CameraModule::Get(error);
  if (!camera) return Fail(line, expected, error);
  // The function below shares ownership of the playback, which keeps it open between frames and
  // lets it go when Tick clears `running_`.
  std::shared_ptr<VideoPlayback> video = camera->openVideo(world_, {s.file, s.target, s.calibration, s.settings, s.frames}, error);
  if (!video) return Fail(line, expected, error);
  running_ = [this, video, line, expected] {
    if (video->Next()) return true;
    // A video that simply ends is fine; it is a failure only when not one frame could be read.
    if (!video->readAny()) Fail(line, expected, "no frame could be read");
    return false;
  };
}

}  // namespace gemar
