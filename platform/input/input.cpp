/*
 * Collects input events and turns them into the state of one frame. The Queue methods only append;
 * BeginFrame applies the queue in order and empties it, and the getters answer from the result
 * until the next BeginFrame. Held keys, the pointer position and live touches carry over from
 * frame to frame, while presses, releases, wheel and movement are counted afresh. Pointer 0 feeds
 * both its touch and the mouse state.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/core/log.h"

namespace gemar {

namespace {
// Serves both lookups, so a key left out here can be neither found by name nor named. Names match
// exactly: "escape" gives None.
constexpr std::pair<KeyCode, const char*> kKeyNames[] = {
    {KeyCode::Escape, "Escape"}, {KeyCode::F1, "F1"}, {KeyCode::Space, "Space"}, {KeyCode::Return, "Return"},
    {KeyCode::Backspace, "Backspace"}, {KeyCode::Tab, "Tab"}, {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::RightArrow, "RightArrow"}, {KeyCode::UpArrow, "UpArrow"}, {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::A, "A"}, {KeyCode::B, "B"}, {KeyCode::C, "C"}, {KeyCode::D, "D"}, {KeyCode::E, "E"}, {KeyCode::F, "F"},
    {KeyCode::G, "G"}, {KeyCode::H, "H"}, {KeyCode::I, "I"}, {KeyCode::J, "J"}, {KeyCode::K, "K"}, {KeyCode::L, "L"},
    {KeyCode::M, "M"}, {KeyCode::N, "N"}, {KeyCode::O, "O"}, {KeyCode::P, "P"}, {KeyCode::Q, "Q"}, {KeyCode::R, "R"},
    {KeyCode::S, "S"}, {KeyCode::T, "T"}, {KeyCode::U, "U"}, {KeyCode::V, "V"}, {KeyCode::W, "W"}, {KeyCode::X, "X"},
    {KeyCode::Y, "Y"}, {KeyCode::Z, "Z"}, {KeyCode::Alpha0, "Alpha0"}, {KeyCode::Alpha1, "Alpha1"},
    {KeyCode::Alpha2, "Alpha2"}, {KeyCode::Alpha3, "Alpha3"}, {KeyCode::Alpha4, "Alpha4"}, {KeyCode::Alpha5, "Alpha5"},
    {KeyCode::Alpha6, "Alpha6"}, {KeyCode::Alpha7, "Alpha7"}, {KeyCode::Alpha8, "Alpha8"}, {KeyCode::Alpha9, "Alpha9"},
};
bool Has(const std::vector<KeyCode>& v, KeyCode k) { return std::find(v.begin(), v.end(), k) != v.end(); }
}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
  for (auto& [k, n] : kKeyNames)
    if (name == n) return k;
  return KeyCode::None;
}

const char* KeyCodeName(KeyCode key) {
  for (auto& [k, n] : kKeyNames)
    if (k == key) return n;
  return "None";
}

void Input::QueuePress(Vec2 p, int pointer) { queue_.push_back({Event::Press, p, pointer}); }
void Input::QueueMove(Vec2 p, int pointer) { queue_.push_back({Event::Move, p, pointer}); }
void Input::QueueRelease(Vec2 p, int pointer) { queue_.push_back({Event::Release, p, pointer}); }
// The fields are filled by position, so their order in Event matters; a key has no place or
// pointer of its own.
void Input::QueueKey(KeyCode key, bool down) { queue_.push_back({Event::Key, {}, 0, key, down}); }
void Input::QueueWheel(float delta) { queue_.push_back({Event::Wheel, {}, 0, KeyCode::None, false, delta}); }

// Run once per frame: a second run would wipe the presses and releases before they are read. A
// press and release queued together set both flags and leave held_ false, so a quick tap still
// counts.
void Input::BeginFrame() {
  pressedNow_ = releasedNow_ = false;
  const Vec2 pointerBefore = mouse_;
  wheel_ = 0;
  keysDown_.clear();
  keysUp_.clear();
  // Touches that ended last frame go; the others rest unless they move now.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  auto touch = [&](int id) -> Touch* {
    for (auto& t : touches_)
      if (t.fingerId == id) return &t;
    return nullptr;
  };
  for (auto& e : queue_) {
    switch (e.kind) {
      case Event::Press:
        // A finger already listed starts over in its own entry, so each id appears once.
        if (Touch* t = touch(e.pointer)) *t = Touch{e.pointer, e.position, {0, 0}, TouchPhase::Began};
        else touches_.push_back(Touch{e.pointer, e.position, {0, 0}, TouchPhase::Began});
        if (e.pointer == 0) {
          mouse_ = e.position;
          held_ = pressedNow_ = true;
        }
        break;
      case Event::Move:
        if (Touch* t = touch(e.pointer)) {
          // Several moves add up: from (10, 10) to (14, 10) and on to (20, 13) gives (10, 3).
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        }
        if (e.pointer == 0) mouse_ = e.position;
        break;
      case Event::Release:
        if (Touch* t = touch(e.pointer)) {
          t->position = e.position;
          t->phase = TouchPhase::Ended;
        }
        if (e.pointer == 0 && held_) {
          mouse_ = e.position;
          held_ = false;
          releasedNow_ = true;
        }
        break;
      case Event::Key:
        // Only a change counts, so the repeated downs of a held key add no new press.
        if (e.down && !Has(keysHeld_, e.key)) {
          keysHeld_.push_back(e.key);
          keysDown_.push_back(e.key);
        } else if (!e.down && Has(keysHeld_, e.key)) {
          std::erase(keysHeld_, e.key);
          keysUp_.push_back(e.key);
        }
        break;
      case Event::Wheel: wheel_ += e.wheel; break;
    }
  }
  queue_.clear();
  // Measured from the last frame's end: 100 to 140 pixels is 40, which GetAxis turns into 40 *
  // 0.05 = 2.
  pointerDelta_ = pressedNow_ ? Vec2(0, 0) : mouse_ - pointerBefore;
}

float Input::GetAxis(std::string_view name) {
  if (name == "Mouse X") return pointerDelta_.x * kPointerAxisPerPixel;
  if (name == "Mouse Y") return pointerDelta_.y * kPointerAxisPerPixel;
  if (name == "Mouse ScrollWheel") return wheel_;
  // The name is remembered, so a behaviour asking in every frame does not flood the log.
  if (std::find(unknownAxes_.begin(), unknownAxes_.end(), name) == unknownAxes_.end()) {
    unknownAxes_.emplace_back(name);
    if (log_) log_->Format("Input: no axis named \"{}\"; it reads 0", name);
  }
  return 0;
}

bool Input::GetKeyDown(KeyCode k) const { return Has(keysDown_, k); }
bool Input::GetKey(KeyCode k) const { return Has(keysHeld_, k); }
bool Input::GetKeyUp(KeyCode k) const { return Has(keysUp_, k); }

}  // namespace gemar
