#include "app/player/player.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "app/draw/font.h"
#include "app/draw/offscreen.h"
#include "app/draw/frame_drawer.h"
#include "app/draw/picture.h"
#include "app/lib/registry.h"
#include "app/lib/scene_query.h"
#include "app/lib/scenario.h"
#include "app/lib/step_interpreter.h"
#include "app/player/audio_out.h"
#include "app/camera/camera_module.h"
#include "app/player/file_watch.h"
#include "app/player/inspector.h"
#include "app/player/panel.h"
#include "app/player/play_clock.h"
#include "app/player/recorder.h"
#include "app/player/player_keys.h"
#include "app/player/scene_arg.h"
#include "app/player/screen_fit.h"
#include "app/player/simulated_gem.h"
#include "app/player/sound_sync.h"
#include "app/player/trace_tail.h"
#include "platform/ar/camera_device.h"
#include "platform/ar/image_target.h"
#include "platform/ar/tracker.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/event_system.h"


namespace gemar {

namespace {

constexpr float kTurnPerPixel = 0.4f;     // degrees of orbit per pixel of right-drag
constexpr double kMaxFrameSeconds = 0.1;  // a stall (a dragged window, a debugger) is not a jump in game time
constexpr double kMinFrameSeconds = 1.0 / 60;
constexpr double kWatchSeconds = 0.25;
constexpr int kRecordFps = 60;            // as a scenario's default fps     // how often the scene's files are looked at
constexpr int kScreenSamples = 4;          // the window has none of its own: the drawer multisamples
constexpr double kSceneFadeSeconds = 0.25;  // a scene change cross-fades (drawing only)
constexpr size_t kKeptTraceEvents = 1000;  // the session reads the trace as it comes; older events go
constexpr int kWindowWidth = static_cast<int>(kPanelWidth) + 540, kWindowHeight = 960;

bool HasDisplay() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  // SDL_VIDEODRIVER names a driver explicitly (offscreen, a console driver...).
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

// The window, its GL context and Dear ImGui on them; torn down in reverse.
struct Window {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  bool imgui = false;

  bool Open(std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("gemar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth, kWindowHeight,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    gl = SDL_GL_CreateContext(window);
    NoteGlDriverLoaded();
    if (!gl) {
      error = std::string("no OpenGL 3.3 core context on this display: ") + SDL_GetError();
      return false;
    }
    SDL_GL_MakeCurrent(window, gl);
    SDL_GL_SetSwapInterval(1);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing is written to the working folder
    // The panel speaks in the app's own font.
    if (std::string font = DefaultFontPath(); std::filesystem::is_regular_file(font))
      io.Fonts->AddFontFromFileTTF(font.c_str(), 15.0f);
    ImGui::StyleColorsDark();
    imgui = true;
    if (!ImGui_ImplSDL2_InitForOpenGL(window, gl) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
      error = "cannot set up the side panel on OpenGL 3.3";
      return false;
    }
    return true;
  }

  ~Window() {
    if (imgui) {
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext();
    }
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

class Session : public StepInput {
 public:
  Session(World& world, const PlayOptions& options, CameraView* camera)
      : world_(world), options_(options), camera_(camera) {}
  // From here on what the app hears is recorded, one input a frame.
  void Record(RecordedStart start) { recorder_.emplace(std::move(start)); }

  // From here on the trace goes to the panel (and to `out` when asked).
  void Listen(std::ostream& out);
  int Run(Window& window, StepInterpreter* script, bool permissionAnswer, std::ostream& out,
          std::ostream& err);

  // Scripted input, sent down the same path as the user's.
  void Pointer(PointerPhase phase, Vec2 screen, int pointer) override;
  void Wheel(float delta) override;
  void Key(KeyCode key, bool down) override;
  void Marker(const MarkerReport& report) override { world_.tracker().Queue(report); }
  void GemButton(const VirtualButtonReport& report) override { world_.tracker().Queue(report); }
  void Pause(bool paused) override { world_.device().SetPaused(paused); }

 private:
  void Handle(const SDL_Event& e);
  void HandleKey(const SDL_KeyboardEvent& k);
  void HandleFinger(const SDL_TouchFingerEvent& f);
  // Every input the app hears from the window passes here: at once, or while
  // recording queued, to be heard one a frame (moves of a pointer merged).
  void Send(RecordedInput in);
  void Deliver(RecordedInput& in);
  // The frame's input while recording: the next queued one, else the gem's news.
  std::optional<RecordedInput> NextRecorded();
  // The button or switch at `at` that a `click` on its object reaches too, or "".
  std::string ClickableAt(Vec2 at) const;
  // The AR view's part of the window (window pixels) and the app screen in it.
  WindowRect View() const;
  ScreenFit Fit() const;
  ScreenPoint ToScreen(float x, float y) const { return WindowToScreen(Fit(), {x, y}); }
  bool OverPanel(float x) const { return panel_ && x < kPanelWidth; }
  // Draws the window; with a path, the frame is also written there as a PNG.
  void Render(PanelModel& panel, const std::string& capture, std::ostream& err);
  void Capture(int width, int height, const std::string& file, std::ostream& err);
  // The scene loaded again from its files, and what to watch from now on.
  void Reload();
  void WatchFiles();
  std::string ScreenshotName() const;

  World& world_;
  const PlayOptions& options_;
  Window* window_ = nullptr;
  TraceTail tail_;
  SimulatedGem gem_;
  PlayClock clock_;
  InspectorState inspector_;
  FileWatch watch_;
  bool reload_ = false;
  std::string shot_;  // a screenshot asked for by key: written with the next frame drawn
  std::optional<Recorder> recorder_;
  std::deque<RecordedInput> pending_;
  bool panel_ = true;
  bool leftDown_ = false, rightDown_ = false;
  bool minimizedPause_ = false;
  bool quit_ = false;
  std::map<SDL_FingerID, int> fingers_;  // finger → app pointer index
  FrameDrawer* drawer_ = nullptr;  // while Run runs
  CameraView* camera_ = nullptr;  // a real source drives the tracker: the simulated gem is off
};

WindowRect Session::View() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_->window, &w, &h);
  float left = panel_ ? std::min<float>(kPanelWidth, static_cast<float>(w)) : 0;
  return {left, 0, static_cast<float>(w) - left, static_cast<float>(h)};
}

ScreenFit Session::Fit() const {
  const auto& o = world_.options();
  return FitScreen(View(), {static_cast<float>(o.screenWidth), static_cast<float>(o.screenHeight)});
}

void Session::Pointer(PointerPhase phase, Vec2 screen, int pointer) {
  Vec2 at = ScreenToWindow(Fit(), screen);
  SDL_Event e{};
  Uint32 id = SDL_GetWindowID(window_->window);
  if (pointer == 0) {
    if (phase == Move) {
      e.type = SDL_MOUSEMOTION;
      e.motion = SDL_MouseMotionEvent{SDL_MOUSEMOTION, SDL_GetTicks(), id, 0, SDL_BUTTON_LMASK,
                                      static_cast<Sint32>(at.x), static_cast<Sint32>(at.y), 0, 0};
    } else {
      e.type = phase == Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.type = e.type;
      e.button.windowID = id;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = phase == Down ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = static_cast<Sint32>(at.x);
      e.button.y = static_cast<Sint32>(at.y);
    }
  } else {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_->window, &w, &h);
    e.type = phase == Down ? SDL_FINGERDOWN : phase == Up ? SDL_FINGERUP : SDL_FINGERMOTION;
    e.tfinger.type = e.type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = pointer;
    e.tfinger.x = at.x / static_cast<float>(std::max(1, w));
    e.tfinger.y = at.y / static_cast<float>(std::max(1, h));
    e.tfinger.pressure = 1;
    e.tfinger.windowID = id;
  }
  SDL_PushEvent(&e);
}

void Session::Wheel(float delta) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = SDL_GetWindowID(window_->window);
  e.wheel.y = static_cast<Sint32>(delta);
  e.wheel.preciseY = delta;
  SDL_PushEvent(&e);
}

void Session::Key(KeyCode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.type = e.type;
  e.key.windowID = SDL_GetWindowID(window_->window);
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = SdlKeyFor(key);
  e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
  SDL_PushEvent(&e);
}

void Session::HandleKey(const SDL_KeyboardEvent& k) {
  bool down = k.type == SDL_KEYDOWN;
  if (down && k.keysym.sym == SDLK_q && (k.keysym.mod & KMOD_CTRL)) {
    quit_ = true;
    return;
  }
  if (ImGui::GetIO().WantTextInput) return;
  if (auto player = PlayerKeyFor(k.keysym.sym)) {
    if (!down || k.repeat) return;
    switch (player->command) {
      case PlayerKey::TogglePanel: panel_ = !panel_; break;
      // While a camera or video sees the gem, its keys steer nothing.
      case PlayerKey::ToggleGem:
        if (!camera_) gem_.ToggleTracked();
        break;
      case PlayerKey::GemStatus:
        if (!camera_) gem_.SetStatus(player->status);
        break;
      case PlayerKey::Reload: reload_ = true; break;
      case PlayerKey::Pause: clock_.TogglePause(); break;
      case PlayerKey::Step: clock_.Step(); break;
      case PlayerKey::Slower: clock_.Slower(); break;
      case PlayerKey::Faster: clock_.Faster(); break;
      case PlayerKey::Screenshot: shot_ = ScreenshotName(); break;
    }
    return;
  }
  KeyCode code = AppKeyFor(k.keysym.sym);
  if (code != KeyCode::None && !k.repeat) Send({.kind = RecordedInput::Key, .key = code, .down = down});
}

void Session::HandleFinger(const SDL_TouchFingerEvent& f) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_->window, &w, &h);
  float x = f.x * static_cast<float>(w), y = f.y * static_cast<float>(h);
  ScreenPoint p = ToScreen(x, y);
  auto it = fingers_.find(f.fingerId);
  if (f.type == SDL_FINGERDOWN) {
    if (it != fingers_.end() || OverPanel(x) || !p.inside) return;
    // The lowest pointer index not held by the mouse or another finger.
    int pointer = leftDown_ ? 1 : 0;
    for (bool taken = true; taken;) {
      taken = false;
      for (auto& [id, used] : fingers_)
        if (used == pointer) {
          taken = true;
          ++pointer;
        }
    }
    fingers_[f.fingerId] = pointer;
    Send({.kind = RecordedInput::Press, .at = p.position, .pointer = pointer});
  } else if (it != fingers_.end()) {
    if (f.type == SDL_FINGERMOTION) {
      Send({.kind = RecordedInput::Move, .at = p.position, .pointer = it->second});
    } else {
      Send({.kind = RecordedInput::Release, .at = p.position, .pointer = it->second});
      fingers_.erase(it);
    }
  }
}

void Session::Send(RecordedInput in) {
  if (!recorder_) return Deliver(in);
  bool merges = in.kind == RecordedInput::Move && !pending_.empty() && pending_.back().kind == RecordedInput::Move &&
                pending_.back().pointer == in.pointer;
  if (merges) pending_.back() = in;
  else pending_.push_back(std::move(in));
}

std::string Session::ClickableAt(Vec2 at) const {
  if (world_.ui().OpenDropdown()) return "";
  Component* control = world_.ui().ControlAt(at);
  if (!control) return "";
  // A slider or drop-down takes the point it is pressed at: that stays a tap.
  const std::string& type = control->type().name;
  if (type != "Button" && type != "Toggle") return "";
  GameObject& obj = control->gameObject();
  std::optional<Vec2> centre = world_.ui().ScreenCenterOf(obj);
  if (ClickTargetOf(obj).control != control || !centre || world_.ui().ControlAt(*centre) != control) return "";
  return obj.Path();
}

void Session::Deliver(RecordedInput& in) {
  Input& input = world_.input();
  switch (in.kind) {
    case RecordedInput::Press:
      if (recorder_) in.control = ClickableAt(in.at);
      input.QueuePress(in.at, in.pointer);
      break;
    case RecordedInput::Move: input.QueueMove(in.at, in.pointer); break;
    case RecordedInput::Release:
      if (recorder_) in.control = ClickableAt(in.at);
      input.QueueRelease(in.at, in.pointer);
      break;
    case RecordedInput::Key: input.QueueKey(in.key, in.down); break;
    case RecordedInput::Wheel: input.QueueWheel(in.wheel); break;
    case RecordedInput::Marker: world_.tracker().Queue(in.marker); break;
  }
}

std::optional<RecordedInput> Session::NextRecorded() {
  std::optional<RecordedInput> in;
  if (!pending_.empty()) {
    in = std::move(pending_.front());
    pending_.pop_front();
  } else if (auto report = gem_.TakeReport()) {
    // The gem's latest state waits for a frame free of other input.
    in = RecordedInput{.kind = RecordedInput::Marker, .marker = *report};
  }
  if (in) Deliver(*in);
  return in;
}

void Session::Handle(const SDL_Event& e) {
  ImGui_ImplSDL2_ProcessEvent(&e);
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
      // A minimised window is the app sent to the background.
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !world_.device().paused()) {
        world_.device().SetPaused(true);
        minimizedPause_ = true;
      } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && minimizedPause_) {
        world_.device().SetPaused(false);
        minimizedPause_ = false;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(e.key); break;
    case SDL_MOUSEBUTTONDOWN: {
      // Real touches also arrive as mouse events; they are handled as fingers.
      if (e.button.which == SDL_TOUCH_MOUSEID || OverPanel(static_cast<float>(e.button.x))) break;
      ScreenPoint p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      // Alt + click picks an object for the inspector; the app does not see it.
      if (e.button.button == SDL_BUTTON_LEFT && p.inside && (SDL_GetModState() & KMOD_ALT)) {
        if (GameObject* hit = PickObject(world_, p.position)) inspector_.selected = hit->Path();
        break;
      }
      if (e.button.button == SDL_BUTTON_LEFT && p.inside && !leftDown_) {
        leftDown_ = true;
        Send({.kind = RecordedInput::Press, .at = p.position});
      } else if (e.button.button == SDL_BUTTON_RIGHT && !camera_) {
        rightDown_ = true;
      }
      break;
    }
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      if (e.button.button == SDL_BUTTON_LEFT && leftDown_) {
        leftDown_ = false;
        Send({.kind = RecordedInput::Release,
              .at = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)).position});
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        rightDown_ = false;
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // The pointer follows the mouse pressed or not (hovering is input too).
      if (ScreenPoint p = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)); leftDown_ || p.inside)
        Send({.kind = RecordedInput::Move, .at = p.position});
      if (rightDown_)
        gem_.Turn(static_cast<float>(e.motion.xrel) * kTurnPerPixel, static_cast<float>(e.motion.yrel) * kTurnPerPixel);
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      if (ImGui::GetIO().WantCaptureMouse) break;  // the panel scrolls
      float steps = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
      // The wheel moves the phone; with Ctrl, or in a scene without a marker
      // (no gem to move), it is the app's scroll wheel.
      if ((SDL_GetModState() & KMOD_CTRL) || world_.FindObjectsOfType<ImageTarget>(true).empty())
        Send({.kind = RecordedInput::Wheel, .wheel = steps});
      else if (!camera_) gem_.Zoom(steps);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: HandleFinger(e.tfinger); break;
    default: break;
  }
}

std::string Session::ScreenshotName() const {
  return fmt::format("{}-{:.2f}.png", world_.scenes().GetActiveScene().name, world_.time().time);
}

void Session::WatchFiles() { watch_.Watch(world_.scenes().lastLoad().files); }

void Session::Reload() {
  world_.scenes().Reload();
  WatchFiles();
}

void Session::Render(PanelModel& panel, const std::string& capture, std::ostream& err) {
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_->window, &w, &h);
  SDL_GL_GetDrawableSize(window_->window, &dw, &dh);
  float sx = w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1;
  float sy = h > 0 ? static_cast<float>(dh) / static_cast<float>(h) : 1;

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  if (panel_) DrawPanel(panel, static_cast<float>(h));
  WindowRect over = View();
  DrawProblems(world_.scenes().lastLoad(), over.x, over.y, over.width, over.height);
  ImGui::Render();

  glViewport(0, 0, dw, dh);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.08f, 0.08f, 0.09f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The AR view, in GL's pixels (origin bottom-left): the drawer fits the app
  // screen into it the way Fit() does for the pointer.
  WindowRect view = View();
  int vx = static_cast<int>(view.x * sx), vy = static_cast<int>((static_cast<float>(h) - view.y - view.height) * sy);
  int vw = static_cast<int>(view.width * sx), vh = static_cast<int>(view.height * sy);
  if (vw > 0 && vh > 0) drawer_->Draw(world_, vx, vy, vw, vh);
  glViewport(0, 0, dw, dh);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  if (!capture.empty()) Capture(dw, dh, capture, err);
  SDL_GL_SwapWindow(window_->window);
}

void Session::Capture(int width, int height, const std::string& file, std::ostream& err) {
  Picture p;
  p.width = width;
  p.height = height;
  std::vector<uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL's rows start at the bottom; a picture's at the top.
  p.rgba.resize(rows.size());
  size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(&rows[static_cast<size_t>(height - 1 - y) * row], row, &p.rgba[static_cast<size_t>(y) * row]);
  std::string error;
  if (!WritePng(file, p, error)) err << "gemar play: " << error << '\n';
}

void Session::Listen(std::ostream& out) {
  // The panel and --trace read events as they come: the session keeps only the newest.
  world_.trace().SetRetention(kKeptTraceEvents);
  world_.trace().SetSink([this, &out](const TraceEvent& e) {
    tail_.Add(e);
    // Line by line, so that whoever reads it (a pipe, a file) sees it as it happens.
    if (options_.trace) out << FormatText(e) << '\n' << std::flush;
    // A new scene's markers have heard nothing: tell them where the gem is.
    if (e.kind == "scene") {
      gem_.MarkChanged();
      if (drawer_) drawer_->StartFade();
    }
  });
}

int Session::Run(Window& window, StepInterpreter* script, bool permissionAnswer, std::ostream& out,
                 std::ostream& err) {
  window_ = &window;
  DrawOptions drawOptions;
  drawOptions.assetsDir = options_.assetsDir;
  drawOptions.samples = kScreenSamples;
  drawOptions.fadeSeconds = kSceneFadeSeconds;
  // Made and dropped here, while the window's GL context is current.
  FrameDrawer drawer(drawOptions);
  drawer_ = &drawer;
  // The trace may still speak after the drawer is gone.
  struct Forget {
    FrameDrawer*& drawer;
    ~Forget() { drawer = nullptr; }
  } forget{drawer_};
  if (!drawer_->problem().empty()) err << "gemar play: " << drawer_->problem() << '\n';
  AudioOut audio;
  SoundSync sound(options_.assetsDir);
  PanelModel panel{world_, gem_, tail_, permissionAnswer, "", camera_, &clock_, &inspector_};
  if (!audio.ok()) err << audio.error() << " (the app runs without sound)\n";

  bool scripted = script != nullptr;
  int64_t frames = 0;
  Uint64 last = SDL_GetPerformanceCounter();
  const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
  double dt = kMinFrameSeconds;
  double sinceWatch = 0;
  WatchFiles();
  while (!quit_) {
    // Frozen by the player's clock, the app stands still but the window lives.
    std::optional<double> step = clock_.Advance(dt);
    // A recording runs on the clock of `gemar run`: a fixed 1/fps a frame.
    if (step && recorder_) step = 1.0 / kRecordFps;
    if (scripted && step) scripted = script->Tick();
    for (SDL_Event e; SDL_PollEvent(&e);) Handle(e);
    if (quit_) break;
    if ((sinceWatch += dt) >= kWatchSeconds) {
      sinceWatch = 0;
      // A scene loaded by the app or the panel is watched from its first poll.
      if (watch_.files() != world_.scenes().lastLoad().files) WatchFiles();
      else if (watch_.Changed()) reload_ = true;
    }
    if (reload_ || panel.reload) {
      reload_ = panel.reload = false;
      Reload();
    }
    if (std::exchange(panel.screenshot, false)) shot_ = ScreenshotName();
    if (step) {
      if (camera_) {
        if (camera_->Tick()) drawer.SetCameraFrame(camera_->rgb().data(), camera_->width(), camera_->height());
      } else if (recorder_ && frames == 0) {
        // `gemar run` spends its first frame loading the start scene: the
        // recording hears nothing in it either, and starts after it.
      } else if (recorder_) {
        recorder_->Frame(NextRecorded());
      } else {
        gem_.QueueIfChanged(world_.tracker());
      }
      world_.Frame(static_cast<float>(*step));
    }
    size_t voices = 0;
    audio.WithMixer([&](Mixer& m) {
      sound.Update(world_, m);
      voices = m.voiceCount();
    });
    for (auto& problem : sound.TakeProblems()) err << problem << '\n';
    panel.sound = audio.ok() ? fmt::format("Sound: {} playing", voices) : audio.error();
    if (step) ++frames;
    bool finalFrame = options_.frames > 0 && frames >= options_.frames;
    std::string capture = std::exchange(shot_, "");
    if (finalFrame && !options_.screenshot.empty()) capture = options_.screenshot;
    Render(panel, capture, err);
    if (finalFrame) break;

    // Real time, at most 60 frames a second when the display does not pace the swap.
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / ticks;
    if (spent < kMinFrameSeconds) SDL_Delay(static_cast<Uint32>((kMinFrameSeconds - spent) * 1000));
    Uint64 now = SDL_GetPerformanceCounter();
    dt = std::min(static_cast<double>(now - last) / ticks, kMaxFrameSeconds);
    last = now;
  }
  if (recorder_) {
    std::ofstream file(options_.record);
    file << recorder_->Text();
    if (!file.flush()) err << "gemar play: cannot write the recording to " << options_.record << '\n';
  }
  // Without --frames, the screenshot is the window as it was when it closed.
  if (options_.frames <= 0 && !options_.screenshot.empty()) Render(panel, options_.screenshot, err);
  if (options_.trace) {
    // Where the player ended, for whoever reads the trace (the smoke test).
    out << fmt::format("player frames={} scene=\"{}\" gem={} panel={}", frames, world_.scenes().GetActiveScene().name,
                       EnumNames<TrackingStatus>::names[static_cast<int>(camera_ ? camera_->status() : gem_.status())].second,
                       panel_ ? "shown" : "hidden");
    for (ImageTarget* t : world_.FindObjectsOfType<ImageTarget>(true))
      out << fmt::format(" {}={}", t->gameObject().Path(), EnumNames<TrackingStatus>::names[static_cast<int>(t->status())].second);
    out << '\n';
  }
  out.flush();
  if (script && !script->problems().empty()) {
    for (auto& p : script->problems()) err << p << '\n';
    return 1;
  }
  return 0;
}

// Log lines of a failed start, so that the message says what is wrong.
std::string LogLines(const World& world) {
  std::string text;
  for (auto& e : world.trace().events())
    if (e.kind == "log") text += "  " + e.Get("text") + "\n";
  return text;
}

}  // namespace

int Play(const PlayOptions& options, std::ostream& out, std::ostream& err) {
  std::optional<Scenario> script;
  if (!options.script.empty()) {
    std::vector<std::string> errors;
    script = ParseScenario(options.script, errors);
    if (!script) {
      for (auto& e : errors) err << e << '\n';
      return 2;
    }
  }
  WorldOptions wo;
  wo.scenesDir = script && !script->header.scenesDir.empty() ? script->header.scenesDir : options.scenesDir;
  wo.assetsDir = options.assetsDir;
  wo.headless = false;  // web links open in the system browser
  std::optional<ScratchFolder> fresh;  // a script's `save_folder: fresh`, for this session only
  bool made = true;
  wo.dataFolder = SaveFolderOf(options.saveFolder, script ? script->header : ScenarioHeader{}, fresh, made);
  if (!made) {
    err << options.script << ": save_folder: no fresh folder could be made in the temporary folder\n";
    return 2;
  }
  if (script) {
    wo.screenWidth = script->header.screenWidth;
    wo.screenHeight = script->header.screenHeight;
  }
  World world(AppRegistry(), wo);
  Random::InitState(script ? script->header.seed : 1);
  bool permissionAnswer = true;
  if (script) {
    const ScenarioHeader& h = script->header;
    world.device().SetPermissionGranted(h.permission == Permission::Granted);
    permissionAnswer = h.permission != Permission::Denied;
    for (auto& [name, on] : h.tracker) world.cameraDevice().SetCapability(name, on);
  }
  world.device().SetPermissionAnswer(permissionAnswer);

  std::string error;
  if (!world.scenes().ReadBuildList(error)) {
    err << "gemar play: " << error << '\n';
    return 2;
  }
  int start = 0;
  std::string startFile;  // a scene file given as SCENE, listed or not
  std::error_code ec;
  if (options.scene.ends_with(".yaml") && std::filesystem::is_regular_file(options.scene, ec)) {
    startFile = options.scene;
  } else if (!options.scene.empty()) {
    start = ResolveStartScene(world.scenes(), options.scene, error);
  } else if (script) {
    const ScenarioHeader& h = script->header;
    start = ResolveStartScene(world.scenes(), h.startByIndex ? std::to_string(h.startIndex) : h.startName, error);
  }
  if (start < 0) {
    err << "gemar play: " << error << '\n';
    return 2;
  }
  std::unique_ptr<CameraView> camera;
  if (options.camera >= 0 || !options.video.empty()) {
    CameraDriveOptions co;
    co.camera = options.camera;
    co.video = options.video;
    co.calibration = options.calibration;
    co.marker = options.assetsDir + "/marker/gem.yaml";
    if (const CameraModule* module = CameraModule::Get(error)) camera = module->openDrive(world, co, error);
    if (!camera) {
      err << "gemar play: " << error << '\n';
      return 2;
    }
  }
  if (!options.calibration.empty() && !camera) {
    err << "gemar play: --calibration is for the camera's pictures; give it with --camera or --video\n";
    return 2;
  }
  if (!options.record.empty() && camera) {
    err << "gemar play: --record records the simulated gem; it cannot be given with --camera or --video\n";
    return 2;
  }
  Session session(world, options, camera.get());
  session.Listen(out);
  if (!(startFile.empty() ? world.scenes().LoadNow(start) : world.scenes().LoadFileNow(startFile))) {
    world.trace().SetSink(nullptr);
    err << fmt::format("gemar play: the scene \"{}\" did not load:\n{}",
                       startFile.empty() ? world.scenes().buildList()[static_cast<size_t>(start)] : startFile,
                       LogLines(world));
    return 2;
  }
  if (!options.record.empty()) {
    const SceneInfo& at = world.scenes().GetActiveScene();
    RecordedStart start;
    start.scene = at.buildIndex >= 0 ? at.path : startFile;
    start.seed = script ? script->header.seed : 1;
    start.fps = kRecordFps;
    start.screenWidth = wo.screenWidth;
    start.screenHeight = wo.screenHeight;
    bool granted = world.device().HasUserAuthorizedPermission(kCameraPermission);
    start.permission = granted ? "granted" : permissionAnswer ? "ask" : "denied";
    session.Record(start);
  }
  if (!HasDisplay()) {
    world.trace().SetSink(nullptr);
    err << "gemar play: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); gemar run plays scenarios "
           "headless\n";
    return 2;
  }
  int status = 2;
  {
    Window window;
    if (!window.Open(error)) {
      err << "gemar play: " << error << '\n';
    } else {
      std::optional<StepInterpreter> steps;
      if (script) steps.emplace(world, *script, session);
      try {
        status = session.Run(window, steps ? &*steps : nullptr, permissionAnswer, out, err);
      } catch (const std::exception& e) {
        err << "gemar play: stopped: " << e.what() << '\n';
        status = 1;
      }
    }
  }
  world.trace().SetSink(nullptr);
  return status;
}

}  // namespace gemar
