// The generic clip cycles: AnimateSensations plays clips 1, 2, ..., L-1, 0 and
// AnimateWithInfo 1, ..., L-2, 0 with the matching information text; models
// with fewer clips or labels than actions play and show what there is.
#include "sensations/animate_sensations.h"

#include <gtest/gtest.h>

#include "tests/sensations/sensations_rig.h"

namespace gemar::testing {
namespace {

// A model, a button, and (for AnimateWithInfo) the panel label and one
// information label per entry of `labels`.
struct GenericRig {
  TestWorld w;
  CaptionButton btn;
  GameObject* model = nullptr;
  Animator* anim = nullptr;
  Text* current = nullptr;
  std::vector<Text*> info;

  GenericRig(const std::string& controller, int labels) {
    btn = MakeButton(w, "PRESS");
    model = w.Make("Model");
    anim = AddAnimator(w, model, controller);
    current = w.Add<Text>(w.Make("Current"));
    current->text = "-";
    for (int i = 0; i < labels; ++i) {
      info.push_back(w.Add<Text>(w.Make("Info" + std::to_string(i))));
      info.back()->text = "info " + std::to_string(i);
    }
  }
  AnimateSensations* Sensations() {
    auto* b = w.Add<AnimateSensations>(w.Make("Stage"));
    b->AnimateModel = model;
    b->btn = btn.button;
    w.Step();
    return b;
  }
  AnimateWithInfo* WithInfo() {
    auto* b = w.Add<AnimateWithInfo>(w.Make("Stage"));
    b->AnimateModel = model;
    b->btn = btn.button;
    b->currentText = current;
    for (Text* t : info) b->textInfo.emplace_back(t);
    w.Step();
    return b;
  }
};

struct Shown {
  std::string state;    // playing after the press (also the caption, as the clip is named)
  int counter;
  std::string text;     // the panel's text (AnimateWithInfo only)
};

struct GenericCase {
  std::string name;
  bool withInfo;
  std::string controller;
  int labels;
  std::vector<Shown> presses;
};

void PrintTo(const GenericCase& c, std::ostream* os) { *os << c.name; }

class GenericCycle : public ::testing::TestWithParam<GenericCase> {};

TEST_P(GenericCycle, PlaysTheClipsInTurn) {
  const GenericCase& c = GetParam();
  GenericRig r(c.controller, c.labels);
  Component* b = c.withInfo ? static_cast<Component*>(r.WithInfo()) : r.Sensations();
  auto counter = [&] { return c.withInfo ? static_cast<AnimateWithInfo*>(b)->counter : static_cast<AnimateSensations*>(b)->counter; };
  for (size_t i = 0; i < c.presses.size(); ++i) {
    const Shown& s = c.presses[i];
    r.btn.button->Press();
    EXPECT_EQ(s.state, r.anim->CurrentStateName(0)) << "press " << i;
    EXPECT_EQ(s.state, r.btn.caption()) << "press " << i;
    EXPECT_EQ(s.counter, counter()) << "press " << i;
    if (c.withInfo) {
      EXPECT_EQ(s.text, r.current->text) << "press " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Generic, GenericCycle,
    ::testing::Values(
        GenericCase{"SensationsFourClips",
                    false,
                    "four_clips",
                    0,
                    {{"Walk", 1, ""}, {"Eat", 2, ""}, {"Jump", 3, ""}, {"Idle", 0, ""}, {"Walk", 1, ""}}},
        GenericCase{"SensationsOneClip", false, "one_clip", 0, {{"Wave", 0, ""}, {"Wave", 0, ""}}},
        GenericCase{"WithInfoFourClips",
                    true,
                    "four_clips",
                    3,
                    {{"Walk", 1, "info 1"},
                     {"Eat", 2, "info 2"},
                     {"Idle", 0, "info 0"},
                     {"Walk", 1, "info 1"},
                     {"Eat", 2, "info 2"},
                     {"Idle", 0, "info 0"}}},
        GenericCase{"WithInfoOneClip", true, "one_clip", 1, {{"Wave", 0, "info 0"}, {"Wave", 0, "info 0"}}},
        // Two labels for three actions: the action without one leaves the panel as it was.
        GenericCase{"WithInfoTooFewLabels",
                    true,
                    "four_clips",
                    2,
                    {{"Walk", 1, "info 1"}, {"Eat", 2, "info 1"}, {"Idle", 0, "info 0"}}}),
    [](const auto& info) { return info.param.name; });

TEST(GenericCycle, MissingLabelIsLoggedOnce) {
  GenericRig r("four_clips", 2);
  r.WithInfo();
  for (int i = 0; i < 6; ++i) r.btn.button->Press();
  EXPECT_EQ(std::vector<std::string>{"AnimateWithInfo on \"Stage\": textInfo has no label for action 2"}, r.w.Logs());
}

// A controller without clips: a press indexes nothing; the counter keeps its
// rule, the caption stays, and the panel still shows the first label.
TEST(GenericCycle, ControllerWithoutClipsPlaysNothing) {
  {
    GenericRig r("no_clips", 0);
    auto* b = r.Sensations();
    r.btn.button->Press();
    r.btn.button->Press();
    EXPECT_EQ(0, b->counter);
    EXPECT_EQ("PRESS", r.btn.caption());
    EXPECT_EQ("", b->animationName);
    EXPECT_EQ("Still", r.anim->CurrentStateName(0));
    EXPECT_EQ(1u, r.w.Logs().size());
  }
  {
    GenericRig r("no_clips", 1);
    auto* b = r.WithInfo();
    r.btn.button->Press();
    EXPECT_EQ(0, b->counter);
    EXPECT_EQ("PRESS", r.btn.caption());
    EXPECT_EQ("info 0", r.current->text);
  }
}

TEST(GenericCycle, IncreaseCounterMovesOnWithoutPlaying) {
  GenericRig r("four_clips", 3);
  auto* sensations = r.Sensations();
  sensations->IncreaseCounter();
  sensations->IncreaseCounter();
  EXPECT_EQ(2, sensations->counter);
  EXPECT_EQ("Idle", r.anim->CurrentStateName(0));
  EXPECT_EQ("PRESS", r.btn.caption());
  r.btn.button->Press();
  EXPECT_EQ("Jump", r.anim->CurrentStateName(0));
  sensations->IncreaseCounter();
  EXPECT_EQ(0, sensations->counter) << "wraps after the last clip";

  GenericRig s("four_clips", 3);
  auto* info = s.WithInfo();
  for (int expected : {1, 2, 0}) {
    info->IncreaseCounter();
    EXPECT_EQ(expected, info->counter);
  }
  EXPECT_EQ("-", s.current->text);
}

}  // namespace
}  // namespace gemar::testing
