// The player's clock: pause freezes game time, a step gives one frame and
// stays paused, and the speed moves along its table within its ends.
#include <gtest/gtest.h>

#include "app/player/play_clock.h"

namespace gemar::testing {
namespace {

TEST(PlayClock, PauseFreezesAndAStepGivesOneFrame) {
  PlayClock c;
  EXPECT_EQ(0.02, c.Advance(0.02));
  c.TogglePause();
  EXPECT_FALSE(c.Advance(0.02));
  c.Step();
  EXPECT_EQ(0.02, c.Advance(0.02));
  EXPECT_FALSE(c.Advance(0.02));
  EXPECT_TRUE(c.paused());
  c.Step();  // a step while running pauses too: the author looks frame by frame
  c.TogglePause();
  EXPECT_EQ(0.02, c.Advance(0.02));
}

TEST(PlayClock, SpeedStopsAtItsEnds) {
  PlayClock c;
  for (int i = 0; i < 10; ++i) c.Slower();
  EXPECT_EQ(0.125, c.scale());
  EXPECT_DOUBLE_EQ(0.0125, *c.Advance(0.1));
  for (int i = 0; i < 10; ++i) c.Faster();
  EXPECT_EQ(4, c.scale());
}

}  // namespace
}  // namespace gemar::testing
