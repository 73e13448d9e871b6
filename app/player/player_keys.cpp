/*
 * Translates SDL key codes in both directions with plain lookups that keep no state. One lookup
 * picks out the keys that are player commands, another gives the app's code for a key, and a third
 * goes back from an app code to an SDL key. The first two overlap: Space, Tab, G and the digits 1
 * to 5 have an answer in both, so a caller that wants the player to keep them must ask
 * PlayerKeyFor first.
 */
#include "app/player/player_keys.h"

#include <utility>

namespace gemar {

std::optional<PlayerKey> PlayerKeyFor(SDL_Keycode key) {
  // Indexed by digit minus one, so the entries must stay in key order: key 4 gives index 3,
  // Tracked.
  constexpr TrackingStatus kByDigit[] = {TrackingStatus::NoPose, TrackingStatus::Limited, TrackingStatus::Detected,
                                         TrackingStatus::Tracked, TrackingStatus::ExtendedTracked};
  switch (key) {
    case SDLK_F2:
    case SDLK_TAB: return PlayerKey{PlayerKey::TogglePanel};
    case SDLK_SPACE:
    case SDLK_g: return PlayerKey{PlayerKey::ToggleGem};
    case SDLK_F5: return PlayerKey{PlayerKey::Reload};
    case SDLK_F6: return PlayerKey{PlayerKey::Pause};
    case SDLK_F7: return PlayerKey{PlayerKey::Step};
    case SDLK_F9: return PlayerKey{PlayerKey::Slower};
    case SDLK_F10: return PlayerKey{PlayerKey::Faster};
    case SDLK_F12: return PlayerKey{PlayerKey::Screenshot};
    default: break;
  }
  if (key >= SDLK_1 && key <= SDLK_5) return PlayerKey{PlayerKey::GemStatus, kByDigit[key - SDLK_1]};
  if (key >= SDLK_KP_1 && key <= SDLK_KP_5) return PlayerKey{PlayerKey::GemStatus, kByDigit[key - SDLK_KP_1]};
  return std::nullopt;
}

namespace {
// The named keys; letters and digits are ranges in both tables.
constexpr std::pair<SDL_Keycode, KeyCode> kNamed[] = {
    {SDLK_ESCAPE, KeyCode::Escape},      {SDLK_F1, KeyCode::F1},       {SDLK_SPACE, KeyCode::Space},
    {SDLK_RETURN, KeyCode::Return},      {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_TAB, KeyCode::Tab},
    {SDLK_LEFT, KeyCode::LeftArrow},     {SDLK_RIGHT, KeyCode::RightArrow},    {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},     {SDLK_AC_BACK, KeyCode::Escape},      {SDLK_KP_ENTER, KeyCode::Return},
};
}  // namespace

KeyCode AppKeyFor(SDL_Keycode key) {
  // The offset carries over, so KeyCode must number A to Z without gaps: SDLK_c is 2 past SDLK_a
  // and gives KeyCode::A + 2.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  for (auto [sdl, code] : kNamed)
    if (sdl == key) return code;
  return KeyCode::None;
}

SDL_Keycode SdlKeyFor(KeyCode key) {
  int k = static_cast<int>(key);
  if (key >= KeyCode::A && key <= KeyCode::Z) return SDLK_a + (k - static_cast<int>(KeyCode::A));
  if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) return SDLK_0 + (k - static_cast<int>(KeyCode::Alpha0));
  // The first entry for a code is its main key (Escape before the Back key).
  for (auto [sdl, code] : kNamed)
    if (code == key) return sdl;
  // Reached for KeyCode::None and for any other code that kNamed lacks.
  return SDLK_UNKNOWN;
}

}  // namespace gemar
