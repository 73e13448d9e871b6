// The player's keys: which keys drive the panel and the gem, and how the
// others reach the app as its key codes.
#include <gtest/gtest.h>

#include <SDL2/SDL_keyboard.h>

#include "app/player/player_keys.h"

namespace gemar::testing {
namespace {

TEST(PlayerKeys, PanelAndGemKeys) {
  struct Case {
    SDL_Keycode key;
    PlayerKey::Command command;
    TrackingStatus status;
  };
  // The status counts for the GemStatus rows alone; in the other rows NoPose merely fills the
  // field. The digits 1 to 5 pick the statuses from NoPose to ExtendedTracked in order, and a
  // keypad digit does the same as its main key.
  const Case cases[] = {
      {SDLK_F2, PlayerKey::TogglePanel, TrackingStatus::NoPose},
      {SDLK_TAB, PlayerKey::TogglePanel, TrackingStatus::NoPose},
      {SDLK_SPACE, PlayerKey::ToggleGem, TrackingStatus::NoPose},
      {SDLK_g, PlayerKey::ToggleGem, TrackingStatus::NoPose},
      {SDLK_1, PlayerKey::GemStatus, TrackingStatus::NoPose},
      {SDLK_2, PlayerKey::GemStatus, TrackingStatus::Limited},
      {SDLK_3, PlayerKey::GemStatus, TrackingStatus::Detected},
      {SDLK_4, PlayerKey::GemStatus, TrackingStatus::Tracked},
      {SDLK_5, PlayerKey::GemStatus, TrackingStatus::ExtendedTracked},
      {SDLK_KP_4, PlayerKey::GemStatus, TrackingStatus::Tracked},
      {SDLK_F5, PlayerKey::Reload, TrackingStatus::NoPose},
      {SDLK_F6, PlayerKey::Pause, TrackingStatus::NoPose},
      {SDLK_F7, PlayerKey::Step, TrackingStatus::NoPose},
      {SDLK_F9, PlayerKey::Slower, TrackingStatus::NoPose},
      {SDLK_F10, PlayerKey::Faster, TrackingStatus::NoPose},
      {SDLK_F12, PlayerKey::Screenshot, TrackingStatus::NoPose},
  };
  for (const Case& c : cases) {
    auto k = PlayerKeyFor(c.key);
    // An ASSERT, because the optional is dereferenced right after it.
    ASSERT_TRUE(k) << SDL_GetKeyName(c.key);
    EXPECT_EQ(c.command, k->command) << SDL_GetKeyName(c.key);
    if (c.command == PlayerKey::GemStatus) {
      EXPECT_EQ(c.status, k->status) << SDL_GetKeyName(c.key);
    }
  }
  // 0 and 6 are the neighbours of the status digits and catch a range that is one too wide.
  // Escape, F1, 0 and the letter a must stay free here, since the next test expects them to reach
  // the app.
  for (SDL_Keycode other : {SDLK_0, SDLK_6, SDLK_ESCAPE, SDLK_F1, SDLK_F8, SDLK_a, SDLK_RETURN})
    EXPECT_FALSE(PlayerKeyFor(other)) << SDL_GetKeyName(other);
}

TEST(PlayerKeys, OtherKeysReachTheAppAsItsCodes) {
  struct Case {
    SDL_Keycode key;
    KeyCode code;
  };
  // Several keys may give one code, as Escape and the Back key do. A key without an app code gives
  // KeyCode::None instead of an empty optional. The first and last letters and digits check the
  // ends of both ranges.
  const Case cases[] = {{SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape}, {SDLK_F1, KeyCode::F1},
                        {SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},            {SDLK_0, KeyCode::Alpha0},
                        {SDLK_9, KeyCode::Alpha9},      {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_KP_ENTER, KeyCode::Return},
                        {SDLK_F3, KeyCode::None},       {SDLK_LSHIFT, KeyCode::None}};
  for (const Case& c : cases) EXPECT_EQ(c.code, AppKeyFor(c.key)) << SDL_GetKeyName(c.key);
}

TEST(PlayerKeys, EveryAppKeyCanBeTyped) {
  // Scripted keys are typed: each app code has a key that types it back.
  for (int k = static_cast<int>(KeyCode::Escape); k <= static_cast<int>(KeyCode::Alpha9); ++k) {
    // The loop walks the enum by number, so a new code is covered only if it is declared between
    // Escape and Alpha9.
    auto code = static_cast<KeyCode>(k);
    // The round trip starts from the app code because the other direction cannot hold for each
    // key: Escape and Back share a code, and SdlKeyFor can return just one of them.
    EXPECT_EQ(code, AppKeyFor(SdlKeyFor(code))) << KeyCodeName(code);
  }
  EXPECT_EQ(SDLK_UNKNOWN, SdlKeyFor(KeyCode::None));
}

}  // namespace
}  // namespace gemar::testing
