// Scripted input for the player (`gemar play --script FILE`): a scenario file
// whose steps are played as a person at the window would: a click or tap is the
// mouse pressed where that screen point is drawn, a key is typed (the player's
// own keys drive the panel and the gem), a wheel turn moves the phone, while
// marker and pause steps reach the tracker and the device as in `gemar run`.
// `call`, `expect` and `dump` have no place in a window and are refused.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/lib/scenario.h"

namespace gemar {

class World;

// Where the scripted input goes; the player sends it down its event path.
class ScriptSink {
 public:
  enum PointerPhase { Down, Move, Up };
  virtual ~ScriptSink() = default;
  // A point of the app screen (pixels, origin bottom-left).
  virtual void Pointer(PointerPhase phase, Vec2 screen, int pointer) = 0;
  virtual void Wheel(float delta) = 0;
  virtual void Key(KeyCode key, bool down) = 0;
  virtual void Marker(const MarkerReport& report) = 0;
  virtual void Pause(bool paused) = 0;
};

// Reads a scenario file for the player; nothing, with one "FILE:LINE: ..." per
// problem in `errors`, when it is malformed or has steps a window cannot play.
std::optional<Scenario> LoadPlayerScript(const std::string& file, std::vector<std::string>& errors);

class ScriptDriver {
 public:
  explicit ScriptDriver(Scenario script) : script_(std::move(script)) {}

  // Call once before each frame: sends this frame's input. False once every
  // step has run (the frame then has no scripted input).
  bool Tick(World& world, ScriptSink& sink);
  // Steps that could not be played ("FILE:LINE: click: ... not reachable").
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  using Action = std::function<void(ScriptSink&)>;
  void Begin(const Step& step, World& world);
  void Then(std::vector<Action> frame) { frames_.push_back(std::move(frame)); }

  Scenario script_;
  size_t next_ = 0;
  std::deque<std::vector<Action>> frames_;  // one entry per frame of the running step
  std::optional<double> waitUntil_;         // game time a wait step runs to
  std::vector<std::string> problems_;
};

}  // namespace gemar
