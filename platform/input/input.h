// Input of this frame: the pointer (mouse or primary touch), touches, keys and
// the scroll wheel. Front ends queue events at any time; they become visible
// together at the input phase of the next frame, so every behaviour of a frame
// sees the same input.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace gemar {

enum class KeyCode { None, Escape, F1, Space, Return, Backspace, Tab, LeftArrow, RightArrow, UpArrow, DownArrow,
                     A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
                     Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9 };
// "Escape", "F1", "A", "Alpha1"… ; KeyCode::None when unknown.
KeyCode KeyCodeFromName(std::string_view name);
const char* KeyCodeName(KeyCode key);

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};      // screen pixels, origin bottom-left
  Vec2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
};

class Log;

// The named axes' scale: "Mouse X" and "Mouse Y" read the pointer's movement in
// screen pixels times this. At 0.05 a swipe across the 1080-pixel screen reads
// 54 units; the close-up camera (40 degrees per unit) then still turns with the
// finger for a swipe as brisk as the whole width in 0.2 s (90 pixels a frame).
inline constexpr float kPointerAxisPerPixel = 0.05f;

class Input {
 public:
  explicit Input(Log* log = nullptr) : log_(log) {}

  // Queued by the runner, the player and tests. Pointer 0 is the mouse / first finger.
  void QueuePress(Vec2 screen, int pointer = 0);
  void QueueMove(Vec2 screen, int pointer = 0);
  void QueueRelease(Vec2 screen, int pointer = 0);
  void QueueKey(KeyCode key, bool down);
  void QueueWheel(float delta);

  // The input phase: queued events become this frame's state.
  void BeginFrame();

  // The left mouse button / primary pointer (button 0 only).
  bool GetMouseButtonDown(int button) const { return button == 0 && pressedNow_; }
  // Held down now; false in the frame it is released, as GetKey.
  bool GetMouseButton(int button) const { return button == 0 && held_; }
  bool GetMouseButtonUp(int button) const { return button == 0 && releasedNow_; }
  Vec2 mousePosition() const { return mouse_; }
  float mouseScrollDelta() const { return wheel_; }
  // A touch ended or the left button went up in this frame.
  bool PrimaryReleasedThisFrame() const { return releasedNow_; }

  // Named input axes: "Mouse X" / "Mouse Y", pointer 0's movement since the last
  // frame times kPointerAxisPerPixel (0 in the frame of a press, so a press
  // somewhere else is no jump); "Mouse ScrollWheel", this frame's wheel turn
  // (positive away from the user). Any other name reads 0 and logs once.
  float GetAxis(std::string_view name);

  int touchCount() const { return static_cast<int>(touches_.size()); }
  Touch GetTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }

  bool GetKeyDown(KeyCode k) const;
  bool GetKey(KeyCode k) const;
  bool GetKeyUp(KeyCode k) const;

 private:
  struct Event {
    enum Kind { Press, Move, Release, Key, Wheel } kind;
    Vec2 position{0, 0};
    int pointer = 0;
    KeyCode key = KeyCode::None;
    bool down = false;
    float wheel = 0;
  };
  std::vector<Event> queue_;
  std::vector<Touch> touches_;
  std::vector<KeyCode> keysHeld_, keysDown_, keysUp_;
  Vec2 mouse_{0, 0};
  Vec2 pointerDelta_{0, 0};
  float wheel_ = 0;
  Log* log_ = nullptr;
  std::vector<std::string> unknownAxes_;
  bool held_ = false, pressedNow_ = false, releasedNow_ = false;
};

}  // namespace gemar
