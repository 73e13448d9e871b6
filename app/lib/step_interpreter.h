// Plays the steps of a scenario (docs/scenario-format.md) one frame at a time,
// for both front ends: `gemar run` and the player's `--script`. Each step
// becomes the input of the frames it takes (sent to a StepInput before each
// frame) or an action between frames (calls, expectations, dumps), so a step
// behaves and fails the same way wherever it is played.
//
//   StepInterpreter steps(world, scenario, input);
//   while (steps.Tick()) world.Frame(dt);
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/lib/scenario.h"

namespace gemar {

class World;

// Where a step's input goes before its frame. The headless runner queues it
// straight into the world (WorldInput); the player sends it down the same
// event path as a person at the window.
class StepInput {
 public:
  enum PointerPhase { Down, Move, Up };
  virtual ~StepInput() = default;
  // A point of the app screen (pixels, origin bottom-left).
  virtual void Pointer(PointerPhase phase, Vec2 screen, int pointer) = 0;
  virtual void Wheel(float delta) = 0;
  virtual void Key(KeyCode key, bool down) = 0;
  virtual void Marker(const MarkerReport& report) = 0;
  virtual void GemButton(const VirtualButtonReport& report) = 0;
  virtual void Pause(bool paused) = 0;
};

// Input queued into the world's input, tracker and device as it is.
class WorldInput : public StepInput {
 public:
  explicit WorldInput(World& world) : world_(world) {}
  void Pointer(PointerPhase phase, Vec2 screen, int pointer) override;
  void Wheel(float delta) override;
  void Key(KeyCode key, bool down) override;
  void Marker(const MarkerReport& report) override;
  void GemButton(const VirtualButtonReport& report) override;
  void Pause(bool paused) override;

 private:
  World& world_;
};

class StepInterpreter {
 public:
  StepInterpreter(World& world, const Scenario& scenario, StepInput& input);
  ~StepInterpreter();

  // Call before each frame: plays the steps that need no frame, then gives this
  // frame its input. False once every step has run (the frame then has none).
  bool Tick();

  // A step that did not hold: an "expect" trace event, and "FILE:LINE: expected: found".
  void Fail(int line, const std::string& expected, const std::string& found);
  int failures() const { return static_cast<int>(problems_.size()); }
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  using FrameInput = std::function<void(StepInput&)>;
  // A step whose frames are known only as it runs (a wait, a video): called
  // before each frame, false when the step is over (that frame is not its own).
  using Running = std::function<bool()>;

  void Begin(const Step& step);
  void Then(FrameInput input) { frames_.push_back(std::move(input)); }
  void Fingers(Vec2 centre, float distance, StepInput::PointerPhase phase);

  void Do(int line, const ClickStep& s);
  void Do(int line, const FramesStep& s);
  void Do(int line, const WaitStep& s);
  void Do(int line, const PointerStep& s);
  void Do(int line, const DragStep& s);
  void Do(int line, const WheelStep& s);
  void Do(int line, const PinchStep& s);
  void Do(int line, const KeyStep& s);
  void Do(int line, const CallStep& s);
  void Do(int line, const MarkerStep& s);
  void Do(int line, const GemButtonStep& s);
  void Do(int line, const ExpectStep& s);
  void Do(int line, const DumpStep& s);
  void Do(int line, const PauseStep& s);
  void Do(int line, const VideoStep& s);
  void Do(int line, const PermissionStep& s);

  std::string NoImageTarget(const std::string& target);
  void ExpectField(int line, const ExpectStep& s);
  void ExpectTrace(int line, const ExpectStep& s);

  World& world_;
  const Scenario& scenario_;
  StepInput& input_;
  size_t next_ = 0;
  std::deque<FrameInput> frames_;  // one entry per frame of the step being played
  Running running_;
  std::vector<std::string> problems_;
  std::map<std::string, size_t> traceSeen_;  // per kind: event number up to which an expect looked
};

}  // namespace gemar
