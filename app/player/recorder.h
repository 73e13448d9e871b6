// `gemar play --record`: what the author does, frame by frame, written as a
// scenario that `gemar run` replays to the same trace. The player hands the app
// at most one input a frame while recording (the rest wait for the next
// frames), so every frame is one step: idle frames become `frames: N`, a press
// and release on one button or switch `click`, in place `tap`, otherwise
// `press` / `move` / `release`; keys `key`, the wheel `wheel`, the gem's reports
// `marker` with the exact values the tracker heard.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ar/tracker.h"
#include "platform/core/math.h"
#include "platform/input/input.h"

namespace gemar {

// One input the app heard in a frame.
struct RecordedInput {
  enum Kind { Press, Move, Release, Key, Wheel, Marker } kind = Press;
  Vec2 at{0, 0};
  int pointer = 0;
  // Press and release: the path of the button or switch under the point that
  // a `click` on it would also reach; "" when there is none.
  std::string control;
  KeyCode key = KeyCode::None;
  bool down = false;
  float wheel = 0;
  MarkerReport marker;
};

// The scenario's header, as the session started.
struct RecordedStart {
  std::string scene;  // a build-list path, or a build index as text
  uint32_t seed = 1;
  int fps = 60;
  int screenWidth = 1080, screenHeight = 1920;
  std::string permission = "granted";  // granted, denied or ask
};

class Recorder {
 public:
  explicit Recorder(RecordedStart start) : start_(std::move(start)) {}
  // A frame passed in which the app heard `input` (or nothing).
  void Frame(std::optional<RecordedInput> input) { frames_.push_back(std::move(input)); }
  // The scenario so far.
  std::string Text() const;

 private:
  RecordedStart start_;
  std::vector<std::optional<RecordedInput>> frames_;
};

}  // namespace gemar
