#include "app/lib/soak.h"

#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include "app/lib/registry.h"
#include "app/lib/scenario.h"
#include "app/lib/step_interpreter.h"
#include "platform/ar/image_target.h"
#include "platform/ar/virtual_button.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/device/save_file.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/gui.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace gemar {

namespace {

using Clock = std::chrono::steady_clock;

// Scene loads with no input between them: more than this and the scenes are
// handing over to each other for ever.
constexpr int kLoopLoads = 20;
// Resident memory is read this often (frames); reading /proc every frame costs.
constexpr int64_t kMemoryEvery = 30;
// The soak reads no old events, so the trace keeps only the newest.
constexpr size_t kKeptTraceEvents = 1000;

// Where the soak is, kept ready to write from a signal handler or the
// watchdog: a crash or a sanitizer report ends the process, and this line says
// which scene, seed and frame it was.
char g_where[600] = "soak: starting\n";

void SetWhere(int index, const std::string& listed, uint32_t seed, int64_t frame, const std::string& now) {
  std::snprintf(g_where, sizeof g_where, "soak: scene %d \"%s\" seed %u frame %lld (in \"%s\")\n", index,
                listed.c_str(), seed, static_cast<long long>(frame), now.c_str());
}

void WriteWhere(const char* what) {
  ssize_t ignored = ::write(STDERR_FILENO, g_where, std::strlen(g_where));
  ignored = ::write(STDERR_FILENO, what, std::strlen(what));
  (void)ignored;
}

extern "C" void OnFatalSignal(int sig) {
  WriteWhere("soak: the process died here\n");
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// Ends the process when one frame takes longer than the bound: a frame that
// never ends cannot report itself.
class Watchdog {
 public:
  explicit Watchdog(double seconds) : limit_(std::chrono::duration<double>(seconds)), thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  void FrameBegins() { started_.store(Clock::now().time_since_epoch().count()); }
  void FrameEnds() { started_.store(0); }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::milliseconds(200), [this] { return stop_; })) {
      Clock::rep started = started_.load();
      if (started == 0 || Clock::now() - Clock::time_point(Clock::duration(started)) < limit_) continue;
      WriteWhere(fmt::format("soak: hang: one frame took more than {} s\n", limit_.count()).c_str());
      std::_Exit(1);
    }
  }

  std::chrono::duration<double> limit_;
  std::atomic<Clock::rep> started_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;  // last: it starts watching once the rest is built
};

int64_t ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * ::sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

// The soak's own dice, apart from the engine's generator (which the scene
// draws from, seeded as a scenario seeds it). A Mersenne twister gives the same
// bits everywhere; the mapping to ranges is done here, not by a library
// distribution, so a seed plays the same on every compiler.
class Dice {
 public:
  explicit Dice(uint32_t seed) : bits_(seed) {}
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(bits_() % static_cast<uint32_t>(n)); }
  float Range(float min, float max) { return min + (max - min) * static_cast<float>(bits_() >> 8) / 16777216.0f; }
  bool Chance(float p) { return Range(0, 1) < p; }
  template <class T>
  T* Pick(const std::vector<T*>& from) {
    return from.empty() ? nullptr : from[static_cast<size_t>(Below(static_cast<int>(from.size())))];
  }

 private:
  std::mt19937 bits_;
};

// What one turn of random play does, with how often it comes up.
enum class Play { Click, GuiButton, Tap, Drag, Pinch, Wheel, Key, GemMoves, GemButton, Pause, Permission, Wait, LongWait };
constexpr std::pair<Play, int> kPlays[] = {
    {Play::Click, 30},  {Play::GuiButton, 6}, {Play::Tap, 12},      {Play::Drag, 8},      {Play::Pinch, 2},
    {Play::Wheel, 3},   {Play::Key, 5},       {Play::GemMoves, 12}, {Play::GemButton, 4}, {Play::Pause, 1},
    {Play::Permission, 1}, {Play::Wait, 15},  {Play::LongWait, 1},
};

Play DrawPlay(Dice& dice) {
  int total = 0;
  for (auto& [play, weight] : kPlays) total += weight;
  int roll = dice.Below(total);
  for (auto& [play, weight] : kPlays)
    if ((roll -= weight) < 0) return play;
  return Play::Wait;
}

// The canvas controls a click can reach now: active, enabled and interactable.
std::vector<GameObject*> Controls(World& world) {
  std::vector<GameObject*> out;
  auto add = [&](auto* control) {
    if (control->enabled() && control->interactable) out.push_back(&control->gameObject());
  };
  for (auto* c : world.FindObjectsOfType<Button>()) add(c);
  for (auto* c : world.FindObjectsOfType<Toggle>()) add(c);
  for (auto* c : world.FindObjectsOfType<Dropdown>()) add(c);
  for (auto* c : world.FindObjectsOfType<Slider>()) add(c);
  return out;
}

// The steps of one turn, made against the scene as it is now.
class RandomPlay {
 public:
  RandomPlay(World& world, uint32_t seed) : world_(world), dice_(seed) {}

  // The steps of the next turn; `input` tells whether they touch the app (a wait does not).
  std::vector<Step> Next(bool& input) {
    std::vector<Step> steps;
    auto add = [&](StepAction a) { steps.push_back({0, std::move(a)}); };
    Play play = DrawPlay(dice_);
    input = play != Play::Wait && play != Play::LongWait;
    switch (play) {
      case Play::Click:
        if (GameObject* control = dice_.Pick(Controls(world_))) add(ClickStep{control->Path()});
        else add(PointerStep{PointerStep::Tap, AnyPoint(), 0});
        break;
      case Play::GuiButton: add(PointerStep{PointerStep::Tap, GuiButtonPoint().value_or(AnyPoint()), 0}); break;
      case Play::Tap: add(PointerStep{PointerStep::Tap, AnyPoint(), 0}); break;
      case Play::Drag: add(DragStep{DragStart(), AnyPoint(), 2 + dice_.Below(29), 0}); break;
      case Play::Pinch:
        add(PinchStep{AnyPoint(), dice_.Range(50, 900), dice_.Range(50, 900), 2 + dice_.Below(19)});
        break;
      case Play::Wheel: add(WheelStep{dice_.Range(-5, 5)}); break;
      case Play::Key: add(KeyStep{static_cast<KeyCode>(1 + dice_.Below(static_cast<int>(KeyCode::Alpha9))), {}}); break;
      case Play::GemMoves: GemMoves(add); break;
      case Play::GemButton: GemButton(add); break;
      case Play::Pause:
        add(PauseStep{true});
        add(FramesStep{1 + dice_.Below(30)});
        add(PauseStep{false});
        break;
      case Play::Permission: add(PermissionStep{dice_.Chance(0.6f)}); break;
      case Play::Wait: add(FramesStep{1 + dice_.Below(90)}); break;
      case Play::LongWait: add(FramesStep{300 + dice_.Below(600)}); break;
    }
    return steps;
  }

 private:
  Vec2 AnyPoint() {
    const WorldOptions& o = world_.options();
    return {dice_.Range(0, static_cast<float>(o.screenWidth)), dice_.Range(0, static_cast<float>(o.screenHeight))};
  }

  // Half the drags start on a control (a slider's handle, a scroll view).
  Vec2 DragStart() {
    if (dice_.Chance(0.5f))
      if (GameObject* control = dice_.Pick(Controls(world_)))
        if (std::optional<Vec2> at = world_.ui().ScreenCenterOf(*control)) return *at;
    return AnyPoint();
  }

  // The middle of a button the immediate-mode pass drew last frame.
  std::optional<Vec2> GuiButtonPoint() {
    std::vector<const GuiDrawn*> buttons;
    for (const GuiDrawn& d : world_.gui().drawn())
      if (d.kind == GuiDrawn::Kind::Button) buttons.push_back(&d);
    const GuiDrawn* b = dice_.Pick(buttons);
    if (!b) return std::nullopt;
    // Its rectangle counts from the top-left corner; pointers from the bottom-left.
    return Vec2(b->rect.x + b->rect.z / 2, static_cast<float>(world_.options().screenHeight) - (b->rect.y + b->rect.w / 2));
  }

  // The gem found, lost or limited, then moved and tilted over a few frames.
  template <class Add>
  void GemMoves(Add& add) {
    std::string target;
    if (dice_.Chance(0.5f))
      if (ImageTarget* t = dice_.Pick(world_.FindObjectsOfType<ImageTarget>(true))) target = t->gameObject().Path();
    MarkerReport r;
    r.target = target;
    r.position = {dice_.Range(-0.3f, 0.3f), dice_.Range(-0.3f, 0.3f), dice_.Range(0.1f, 1.5f)};
    r.rotation = {dice_.Range(-80, 80), dice_.Range(-180, 180), dice_.Range(-80, 80)};
    for (int i = 0, moves = 1 + dice_.Below(8); i < moves; ++i) {
      r.status = static_cast<TrackingStatus>(dice_.Below(static_cast<int>(TrackingStatus::ExtendedTracked) + 1));
      if (i > 0 && dice_.Chance(0.7f)) r.status = TrackingStatus::Tracked;
      r.hasPose = r.status != TrackingStatus::NoPose;
      r.position += Vec3(dice_.Range(-0.05f, 0.05f), dice_.Range(-0.05f, 0.05f), dice_.Range(-0.05f, 0.05f));
      r.rotation += Vec3(dice_.Range(-15, 15), dice_.Range(-15, 15), dice_.Range(-15, 15));
      add(MarkerStep{r});
      add(FramesStep{1 + dice_.Below(4)});
    }
  }

  // A printed button of the gem covered, then uncovered.
  template <class Add>
  void GemButton(Add& add) {
    VirtualButton* button = dice_.Pick(world_.FindObjectsOfType<VirtualButton>(true));
    if (!button) return add(FramesStep{1});
    add(GemButtonStep{{"", button->buttonName, true}});
    add(FramesStep{1 + dice_.Below(40)});
    add(GemButtonStep{{"", button->buttonName, false}});
  }

  World& world_;
  Dice dice_;
};

// Build indices first..last (inclusive) that `text` names: "" every scene, "N",
// "A-B", "A-" (to the end of the list, which grows), or a scene's path or name.
bool ParseRange(const std::string& text, const SceneManager& scenes, int& first, int& last, std::string& error) {
  int count = scenes.sceneCountInBuildSettings();
  first = 0;
  last = count - 1;
  if (text.empty()) return count > 0 || (error = "the build list is empty", false);
  auto number = [](std::string_view s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
  };
  size_t dash = text.find('-', 1);
  if (dash != std::string::npos && number(std::string_view(text).substr(0, dash), first) &&
      (dash + 1 == text.size() || number(std::string_view(text).substr(dash + 1), last))) {
  } else if (number(text, first)) {
    last = first;
  } else if (int index = scenes.IndexOf(text); index >= 0) {
    first = last = index;
  } else {
    error = fmt::format("--scenes: \"{}\" is no build index, range A-B, or scene of the build list", text);
    return false;
  }
  if (first < 0 || last >= count || first > last) {
    error = fmt::format("--scenes: {} to {} is not a range of the build list (indices 0 to {})", first, last, count - 1);
    return false;
  }
  return true;
}

struct SceneResult {
  std::string listed;  // the scene of the build list it started in
  int64_t frames = 0;
  int64_t loads = 0;
  int64_t peakMb = 0;
  std::string endedIn;
  std::string fault;  // "" when the scene held
};

SceneResult SoakScene(const SoakOptions& o, int index, Watchdog& watchdog) {
  SceneResult result;
  ScratchFolder data;
  WorldOptions wo;
  wo.scenesDir = o.scenesDir;
  wo.assetsDir = o.assetsDir;
  wo.headless = true;
  wo.dataFolder = data.path.string();
  World world(AppRegistry(), wo);
  std::string error;
  world.scenes().ReadBuildList(error);
  const std::string listed = result.listed = world.scenes().buildList()[static_cast<size_t>(index)];
  // Each scene plays the same whatever range it is soaked in.
  uint32_t sceneSeed = o.seed * 2654435761u + static_cast<uint32_t>(index);
  Random::InitState(sceneSeed);
  RandomPlay random(world, sceneSeed ^ 0x5eed5eedu);
  world.device().SetPermissionGranted(true);
  world.device().SetPermissionAnswer(true);
  world.trace().SetRetention(kKeptTraceEvents);
  int loadsSinceInput = 0;
  world.trace().SetSink([&](const TraceEvent& e) {
    if (e.kind != "scene") return;
    ++result.loads;
    ++loadsSinceInput;
  });

  WorldInput input(world);
  Scenario turn;
  turn.file = "soak";
  std::optional<StepInterpreter> steps;
  const float dt = 1.0f / 60;
  world.scenes().LoadScene(index);
  auto fail = [&](std::string what) {
    result.fault = fmt::format("scene {} \"{}\" seed {} frame {} (in \"{}\"): {}", index, listed, o.seed, result.frames,
                               world.scenes().GetActiveScene().path, what);
  };
  while (result.frames < o.frames) {
    if (result.frames > 0 && (!steps || !steps->Tick())) {
      steps.reset();
      bool touches = false;
      turn.steps = random.Next(touches);
      if (touches) loadsSinceInput = 0;
      steps.emplace(world, turn, input);
      continue;
    }
    SetWhere(index, listed, o.seed, result.frames, world.scenes().GetActiveScene().path);
    watchdog.FrameBegins();
    try {
      world.Frame(dt);
    } catch (const std::exception& e) {
      watchdog.FrameEnds();
      fail(std::string("an error escaped the frame: ") + e.what());
      break;
    }
    watchdog.FrameEnds();
    ++result.frames;
    if (loadsSinceInput > kLoopLoads) {
      fail(fmt::format("scene change loop: {} scene loads with no input between them", loadsSinceInput));
      break;
    }
    if (result.frames % kMemoryEvery == 0) {
      result.peakMb = std::max(result.peakMb, ResidentMb());
      if (result.peakMb > o.maxResidentMb) {
        fail(fmt::format("runaway memory: {} MB resident, more than the bound of {} MB", result.peakMb, o.maxResidentMb));
        break;
      }
    }
  }
  result.peakMb = std::max(result.peakMb, ResidentMb());
  result.endedIn = world.scenes().GetActiveScene().path;
  world.trace().SetSink(nullptr);
  return result;
}

}  // namespace

int SoakCommand(const SoakOptions& o, std::ostream& out, std::ostream& err) {
  int first = 0, last = 0;
  {
    WorldOptions wo;
    wo.scenesDir = o.scenesDir;
    wo.assetsDir = o.assetsDir;
    World world(AppRegistry(), wo);
    std::string error;
    if (!world.scenes().ReadBuildList(error) || !ParseRange(o.scenes, world.scenes(), first, last, error)) {
      err << "soak: " << error << "\n";
      return 2;
    }
  }
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, OnFatalSignal);
  Watchdog watchdog(o.frameSeconds);
  int faults = 0;
  int64_t frames = 0;
  Clock::time_point began = Clock::now();
  for (int index = first; index <= last; ++index) {
    SceneResult r = SoakScene(o, index, watchdog);
    frames += r.frames;
    out << fmt::format("soak: {} \"{}\": {} frames, {} scene loads, ended in \"{}\"\n", index, r.listed, r.frames,
                       r.loads, r.endedIn);
    err << fmt::format("soak: {}: peak resident memory {} MB\n", index, r.peakMb);
    if (!r.fault.empty()) {
      err << "soak: " << r.fault << "\n";
      ++faults;
    }
  }
  double seconds = std::chrono::duration<double>(Clock::now() - began).count();
  int scenes = last - first + 1;
  err << fmt::format("soak: {} scene{}, {} frames in {:.1f} s ({:.0f} frames per second), {} fault{}\n", scenes,
                     scenes == 1 ? "" : "s", frames, seconds, frames / std::max(seconds, 1e-9), faults, faults == 1 ? "" : "s");
  return faults == 0 ? 0 : 1;
}

}  // namespace gemar
