// The game clock: its display (two digits below a minute, minutes and seconds
// from a minute on), added time and its "+N" text, the held clock, and a clock
// whose scene has no ScoreManager to hand the game to.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "games/scoring/timer.h"
#include "tests/scoring/scoring_world.h"

namespace gemar::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One time and the text expected for it, passed straight to ClockText without a world or a Timer.
struct ClockCase {
  float seconds;
  const char* shown;
};

class ClockDisplay : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockDisplay, ShowsTheTimeLeft) { EXPECT_EQ(ClockText(GetParam().seconds), GetParam().shown); }

// The cases pin down the rounding: to the nearest second, with 0.5 going up to "01". The format
// follows the unrounded time, so 59.7 shows "60" and not "1:00", while the minutes come from the
// rounded time, so 119.7 becomes 120 and shows "2:00".
INSTANTIATE_TEST_SUITE_P(Times, ClockDisplay,
                         ::testing::Values(ClockCase{30, "30"}, ClockCase{9.4f, "09"}, ClockCase{0.4f, "00"},
                                           ClockCase{0, "00"}, ClockCase{0.5f, "01"}, ClockCase{59.7f, "60"},
                                           // From a minute on the minutes show, so a full minute is not "00".
                                           ClockCase{60, "1:00"}, ClockCase{75, "1:15"}, ClockCase{119.7f, "2:00"},
                                           ClockCase{605, "10:05"}));

struct Clock {
  Timer* timer;
  Text* display;
  Text* added;
};

// Builds the clock on the same object as its display text. "+9" is a leftover that lets a test see
// the text being emptied. No frame is run here, so a test can still change fields before the clock
// starts.
Clock MakeClock(ScoringWorld& w, float seconds, bool countdown = true) {
  GameRig::Make(w);
  Text* display = w.MakeText("Clock");
  Text* added = w.MakeText("Added", "+9");
  auto* timer = w.Add<Timer>(&display->gameObject());
  timer->timer = seconds;
  timer->countdown = countdown;
  timer->addedTimeText = added;
  return {timer, display, added};
}

TEST(Timer, CountsDownSecondBySecondAndHandsTheGameOverAtZero) {
  ScoringWorld w;
  w.Open();
  Clock c = MakeClock(w, 30);
  w.Step();
  EXPECT_EQ(c.added->text, "") << "emptied when the clock starts";
  EXPECT_FLOAT_EQ(c.timer->maximumTime, 30);
  std::vector<std::string> shown{c.display->text};
  // Ends when the scene changes; the limit of 31 s keeps a clock that never hands over from
  // looping forever.
  while (w.ActivePath() == kGame && w.world.time().time < 31) {
    w.Step();
    // The step may have left the game scene, to which the display belongs, so the path is checked
    // again before the text is read. Only changes are recorded: 30 down to 0 gives 31 entries, and
    // entry i shows 30 - i.
    if (w.ActivePath() == kGame && shown.back() != c.display->text) shown.push_back(c.display->text);
  }
  ASSERT_EQ(shown.size(), 31u);
  EXPECT_EQ(shown.front(), "30");
  EXPECT_EQ(shown[1], "29");
  EXPECT_EQ(shown[29], "01");
  EXPECT_EQ(shown.back(), "00");
  EXPECT_EQ(w.ActivePath(), kResult);
}

struct AddCase {
  const char* name;
  float start;       // seconds left when the time is added
  float added;
  const char* text;  // the "+N" text
  float after;       // seconds left a frame later (before that frame's own step)
};

const AddCase kAdds[] = {
    {"FullClockDoesNotGrow", 30, 5, "+5", 30},
    {"TenSecondsLeft", 10, 5, "+5", 15},
    {"UpToTheStartingValue", 28, 5, "+5", 30},
    {"Fraction", 10, 2.5f, "+2.5", 12.5f},
};

void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class AddTime : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddTime, AddsUpToTheStartingValueAndShowsPlusN) {
  const AddCase& c = GetParam();
  ScoringWorld w;
  w.Open();
  Clock clock = MakeClock(w, 30, false);  // held: the time stays where the test puts it
  // This frame runs with 30 on the clock, which makes 30 the cap. Lowering the time before it
  // would lower the cap as well.
  w.Step();
  clock.timer->timer = c.start;
  clock.timer->AddTime(c.added);
  EXPECT_EQ(clock.added->text, c.text);
  w.Step();
  // The comparison counts as 1 or 0. For 10 + 5 the expected value is 15 plus one frame's time;
  // for 28 + 5 the sum of 33 is cut to 30 and no frame is added.
  EXPECT_NEAR(clock.timer->timer, c.after + TestWorld::kFrame * (c.after < 30), 1e-3);
  w.Wait(Timer::kAddedTextSeconds);
  EXPECT_EQ(clock.added->text, "");
}

INSTANTIATE_TEST_SUITE_P(Timer, AddTime, ::testing::ValuesIn(kAdds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Timer, PendingClearingsOfAddedTimeAreNotMerged) {
  ScoringWorld w;
  w.Open();
  Clock c = MakeClock(w, 30);
  w.Step();
  c.timer->AddTime(5);
  w.Wait(1);
  c.timer->AddTime(3);
  EXPECT_EQ(c.added->text, "+3");
  // Now 2.05 s after the first AddTime but only 1.05 s after the second, whose own clearing is
  // still a second behind the first.
  w.Wait(1.05f);
  EXPECT_EQ(c.added->text, "") << "the first clearing empties the newer text";
}

TEST(Timer, AddTimeWithoutItsTextStillAddsTheTime) {
  ScoringWorld w;
  w.Open();
  Clock c = MakeClock(w, 30, false);
  // Must come before the first frame, so that the clock also starts without the text.
  c.timer->addedTimeText = nullptr;
  w.Step();
  c.timer->timer = 10;
  c.timer->AddTime(5);
  // Read before another frame runs, so it shows that AddTime changes the time at once.
  EXPECT_FLOAT_EQ(c.timer->timer, 15);
  // Runs past the moment when the text would be cleared, so a clearing that needed the missing
  // text would show in the log.
  w.Wait(2.5f);
  EXPECT_THAT(w.Logs(), IsEmpty());
}

TEST(Timer, AHeldClockKeepsItsStartingValueUntilStartTimer) {
  ScoringWorld w;
  w.Open();
  Clock c = MakeClock(w, 20, false);
  w.Wait(3);
  EXPECT_FLOAT_EQ(c.timer->timer, 20);
  EXPECT_EQ(c.display->text, "20");
  c.timer->StartTimer();
  w.Wait(3);
  // The tolerance covers a few frames of timing, and any value within it still rounds to "17".
  EXPECT_NEAR(c.timer->timer, 17, 0.05);
  EXPECT_EQ(c.display->text, "17");
}

TEST(Timer, ZeroTimeShowsZero) {
  ScoringWorld w;
  w.Open();
  Clock c = MakeClock(w, 20);
  w.Step();
  c.timer->ZeroTime();
  // A single digit, unlike the "00" that ClockText gives for 0. It is read before another frame
  // can rewrite the display.
  EXPECT_EQ(c.display->text, "0");
}

// Leaves out GameRig::Make, which the other clocks are built with. The half second runs out early
// in the 2 s wait, so many frames follow at zero and a message repeated per frame would break the
// one-entry log check.
TEST(Timer, WithoutAScoreManagerItLogsOnceAndStaysAtZero) {
  ScoringWorld w;
  w.Open();
  Text* display = w.MakeText("Clock");
  auto* timer = w.Add<Timer>(&display->gameObject());
  timer->timer = 0.5f;
  w.Wait(2);
  EXPECT_EQ(w.ActivePath(), kGame);
  EXPECT_EQ(display->text, "00");
  EXPECT_THAT(w.Logs(), ElementsAre("Timer on \"Clock\": scoreManager is not set"));
}

}  // namespace
}  // namespace gemar::testing
