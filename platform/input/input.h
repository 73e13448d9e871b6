// Input of this frame: the pointer (mouse or primary touch), touches, keys and
// the scroll wheel. Front ends queue events at any time; they become visible
// together at the input phase of the next frame, so every behaviour of a frame
// sees the same input.
#pragma once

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

class Input {
 public:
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
  float wheel_ = 0;
  bool held_ = false, pressedNow_ = false, releasedNow_ = false;
};

}  // namespace gemar
