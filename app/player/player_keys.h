// The player's keyboard: the keys the player keeps for itself (the side panel,
// the simulated gem) and the translation of every other key to the app's key
// codes, so that the app sees Escape (the phone's Back key), F1 and the rest.
#pragma once

#include <SDL2/SDL_keycode.h>

#include <optional>

#include "platform/ar/image_target.h"
#include "platform/input/input.h"

namespace gemar {

struct PlayerKey {
  enum Command { TogglePanel, ToggleGem, GemStatus, Reload, Pause, Step, Slower, Faster, Screenshot } command;
  TrackingStatus status = TrackingStatus::NoPose;  // GemStatus only
};

// F2 and Tab: the panel; Space and G: tracked / lost; 1–5 (top row or keypad):
// no_pose, limited, detected, tracked, extended_tracked; F5 reloads the scene,
// F6 pauses the player's clock, F7 steps one frame, F9 / F10 slow it down and
// speed it up, F12 writes a screenshot. Nothing for other keys.
std::optional<PlayerKey> PlayerKeyFor(SDL_Keycode key);
// The app's code for a key the player does not keep; KeyCode::None when the app has none.
KeyCode AppKeyFor(SDL_Keycode key);
// The keyboard key that types an app key code (scripted keys are typed this
// way); SDLK_UNKNOWN for KeyCode::None.
SDL_Keycode SdlKeyFor(KeyCode key);

}  // namespace gemar
