// The creature behaviours' caption cycles, table-driven across the creatures:
// each press reads the caption, plays a state (or sets flags, or switches
// objects) and writes the next caption; captions no row matches run the
// fallback step or nothing.
#include "sensations/creatures.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/sensations/sensations_rig.h"

namespace gemar::testing {
namespace {

// The creature's own object carries the behaviour and an Animator; `model`
// is a separate model with its own Animator; `first` and `second` are the
// objects steps switch (hive, butterfly and flock, flower).
struct CreatureRig {
  TestWorld w;
  CaptionButton btn;
  GameObject* creature = nullptr;
  GameObject* model = nullptr;
  GameObject* first = nullptr;
  GameObject* second = nullptr;
  Animator* ownAnim = nullptr;
  Animator* modelAnim = nullptr;
  CaptionCycleBehaviour* behaviour = nullptr;

  explicit CreatureRig(const std::string& caption = "PRESS") {
    btn = MakeButton(w, caption);
    creature = w.Make("Creature");
    ownAnim = AddAnimator(w, creature, "creatures");
    model = w.Make("Model");
    modelAnim = AddAnimator(w, model, "creatures");
    first = w.Make("First");
    second = w.Make("Second");
    second->SetActive(false);
  }
  template <class T>
  T* Add(const std::function<void(T&, CreatureRig&)>& wire = {}) {
    T* b = w.Add<T>(creature);
    b->btn = btn.button;
    if (wire) wire(*b, *this);
    behaviour = b;
    return b;
  }
  // Which of creature, first and second are active: "100", "011" ...
  std::string active() const {
    std::string out;
    for (GameObject* o : {creature, first, second}) out += o->activeSelf() ? '1' : '0';
    return out;
  }
};

using Maker = std::function<CaptionCycleBehaviour*(CreatureRig&)>;

template <class T>
Maker Plain() {
  return [](CreatureRig& r) { return r.Add<T>(); };
}
template <class T, Handle<GameObject> T::*Model>
Maker WithModel() {
  return [](CreatureRig& r) { return r.Add<T>([](T& b, CreatureRig& rig) { b.*Model = rig.model; }); };
}
Maker Bee() {
  return [](CreatureRig& r) { return r.Add<AnimateBee>([](AnimateBee& b, CreatureRig& rig) { b.beeHive = rig.first; }); };
}
Maker BlueMorpho() {
  return [](CreatureRig& r) {
    return r.Add<AnimateBlueMorpho>([](AnimateBlueMorpho& b, CreatureRig& rig) {
      b.Mbutterfly = rig.first;
      b.flock = rig.second;
    });
  };
}
Maker HummingBird() {
  return [](CreatureRig& r) {
    return r.Add<AnimateHummingBird>([](AnimateHummingBird& b, CreatureRig& rig) { b.flowerForFeeding = rig.first; });
  };
}

struct Press {
  std::string state;    // the state playing after the press; "" = whatever played before
  std::string caption;  // the caption written
  std::string active = "";  // creature, first, second active ("1"/"0", "-" = not looked at); "" = not looked at
};

struct CycleCase {
  std::string name;
  Maker make;
  bool separateModel = false;  // the model object's Animator plays, not the creature's own
  std::vector<Press> presses;  // from the caption "PRESS"
};

void PrintTo(const CycleCase& c, std::ostream* os) { *os << c.name; }

class CreatureCycle : public ::testing::TestWithParam<CycleCase> {};

TEST_P(CreatureCycle, EachPressRunsTheStepItsCaptionNames) {
  const CycleCase& c = GetParam();
  CreatureRig r;
  c.make(r);
  r.w.Step();
  Animator* played = c.separateModel ? r.modelAnim : r.ownAnim;
  Animator* idle = c.separateModel ? r.ownAnim : r.modelAnim;
  std::string state = played->CurrentStateName(0);
  ASSERT_EQ("rest", state);
  for (size_t i = 0; i < c.presses.size(); ++i) {
    const Press& p = c.presses[i];
    std::string before = r.btn.caption();
    r.btn.button->Press();
    if (!p.state.empty()) state = p.state;
    EXPECT_EQ(before, r.behaviour->btnText) << "press " << i;
    EXPECT_EQ(state, played->CurrentStateName(0)) << "press " << i << " after \"" << before << "\"";
    EXPECT_EQ(p.caption, r.btn.caption()) << "press " << i << " after \"" << before << "\"";
    if (!p.active.empty()) {
      std::string now = r.active();
      for (size_t k = 0; k < p.active.size(); ++k)
        if (p.active[k] != '-') {
          EXPECT_EQ(p.active[k], now[k]) << "press " << i << ": object " << k << " of " << now;
        }
    }
  }
  EXPECT_EQ("rest", idle->CurrentStateName(0)) << "only the model's Animator plays";
}

INSTANTIATE_TEST_SUITE_P(
    Creatures, CreatureCycle,
    ::testing::Values(
        CycleCase{"Bee",
                  Bee(),
                  false,
                  {{"takeoff", "Fly"},
                   {"landing", "Landing"},
                   {"attack", "Sting"},
                   {"walk", "Walk"},
                   {"", "Colony", "01-"},
                   {"idle", "PRESS", "10-"},
                   {"takeoff", "Fly"}}},
        CycleCase{"BlueMorpho",
                  BlueMorpho(),
                  false,
                  {{"takeoff", "TAKEOFF"},
                   {"eat", "EAT"},
                   {"landing", "LANDING"},
                   {"", "Morphos", "101"},
                   {"", "PRESS", "110"},
                   {"takeoff", "TAKEOFF", "110"}}},
        CycleCase{"Cobra",
                  WithModel<AnimateCobra, &AnimateCobra::Cobra>(),
                  true,
                  {{"terrified", "Scared"}, {"attack", "Attack"}, {"crawl2", "Crawl"}, {"idle", "PRESS"}, {"terrified", "Scared"}}},
        CycleCase{"Dragon",
                  Plain<AnimateDragon>(),
                  false,
                  {{"", "Hit"}, {"", "Walk"}, {"", "Breath Fire"}, {"", "Bite"}, {"", "Fly"}, {"", "PRESS"}, {"", "Hit"}}},
        CycleCase{"Kitten",
                  WithModel<AnimateKitten, &AnimateKitten::Ckitten>(),
                  true,
                  {{"takeoff", "TAKEOFF"},
                   {"eat", "EAT"},
                   {"landing", "LANDING"},
                   {"walk", "WALK"},
                   {"IdleTwo", "PRESS"},
                   {"takeoff", "TAKEOFF"}}},
        CycleCase{"LadyBug",
                  WithModel<AnimateLadyBug, &AnimateLadyBug::LadyBug>(),
                  true,
                  {{"takeoff", "Fly"}, {"landing", "Landing"}, {"attack", "Attack"}, {"walk", "Walk"}, {"idle", "PRESS"}}},
        CycleCase{"Lizzard",
                  Plain<AnimateLizzard>(),
                  false,
                  {{"eat", "Eat"}, {"attack", "Attack"}, {"run", "Run"}, {"idle", "PRESS"}, {"eat", "Eat"}}},
        CycleCase{"Monarch",
                  Plain<AnimateMonarch>(),
                  false,
                  {{"takeoff", "TAKEOFF"}, {"eat", "EAT"}, {"landing", "LANDING"}, {"walk", "WALK"}, {"idle", "PRESS"}}},
        CycleCase{"Spider",
                  Plain<AnimateSpider>(),
                  false,
                  {{"bite", "BITE"}, {"walk", "WALK"}, {"rear", "REAR"}, {"IdleTwo", "PRESS"}, {"bite", "BITE"}}},
        CycleCase{"Turtle",
                  Plain<AnimateTurtle>(),
                  false,
                  {{"walk", "Walk"}, {"eat", "Eat"}, {"hide", "Hide"}, {"idle", "PRESS"}, {"walk", "Walk"}}},
        // Never back to "PRESS" once it has been pressed.
        CycleCase{"Unicorn",
                  Plain<AnimateUnicorn>(),
                  false,
                  {{"frontLegKickCombo", "STAND"},
                   {"hornAttack", "HORN"},
                   {"flyNoSound", "FLY"},
                   {"frontLegKickCombo", "STAND"},
                   {"hornAttack", "HORN"}}},
        CycleCase{"UnicornLove",
                  WithModel<AnimateUnicornLove, &AnimateUnicornLove::unicornLove>(),
                  true,
                  {{"frontLegKickCombo", "STAND"}, {"hornAttack", "HORN"}, {"FlyTwo", "FLY"}, {"frontLegKickCombo", "STAND"}}}),
    [](const auto& info) { return info.param.name; });

// A caption that matches no row (matching is exact and case-sensitive, so
// "press" is one): the fallback step runs, or nothing for the hummingbird and
// the turtle.
struct UnmatchedCase {
  std::string name;
  Maker make;
  bool separateModel;
  std::string state;    // played by the fallback; "rest" = nothing played
  std::string caption;  // written by the fallback; "press" = left as it was
};

void PrintTo(const UnmatchedCase& c, std::ostream* os) { *os << c.name; }

class UnmatchedCaption : public ::testing::TestWithParam<UnmatchedCase> {};

TEST_P(UnmatchedCaption, RunsTheFallbackOrNothing) {
  const UnmatchedCase& c = GetParam();
  CreatureRig r;
  c.make(r);
  r.w.Step();
  r.btn.label->text = "press";  // after start: the unicorn writes its own first caption
  r.btn.button->Press();
  Animator* played = c.separateModel ? r.modelAnim : r.ownAnim;
  EXPECT_EQ(c.state, played->CurrentStateName(0));
  EXPECT_EQ(c.caption, r.btn.caption());
  EXPECT_EQ("press", r.behaviour->btnText);
}

INSTANTIATE_TEST_SUITE_P(
    Creatures, UnmatchedCaption,
    ::testing::Values(UnmatchedCase{"Bee", Bee(), false, "idle", "PRESS"},
                      UnmatchedCase{"BlueMorpho", BlueMorpho(), false, "rest", "PRESS"},
                      UnmatchedCase{"Cobra", WithModel<AnimateCobra, &AnimateCobra::Cobra>(), true, "idle", "PRESS"},
                      UnmatchedCase{"Dragon", Plain<AnimateDragon>(), false, "rest", "PRESS"},
                      UnmatchedCase{"HummingBird", HummingBird(), false, "rest", "press"},
                      UnmatchedCase{"Kitten", WithModel<AnimateKitten, &AnimateKitten::Ckitten>(), true, "IdleTwo", "PRESS"},
                      UnmatchedCase{"LadyBug", WithModel<AnimateLadyBug, &AnimateLadyBug::LadyBug>(), true, "idle", "PRESS"},
                      UnmatchedCase{"Lizzard", Plain<AnimateLizzard>(), false, "idle", "PRESS"},
                      UnmatchedCase{"Monarch", Plain<AnimateMonarch>(), false, "idle", "PRESS"},
                      UnmatchedCase{"Spider", Plain<AnimateSpider>(), false, "IdleTwo", "PRESS"},
                      UnmatchedCase{"Turtle", Plain<AnimateTurtle>(), false, "rest", "press"},
                      UnmatchedCase{"Unicorn", Plain<AnimateUnicorn>(), false, "flyNoSound", "FLY"},
                      UnmatchedCase{"UnicornLove", WithModel<AnimateUnicornLove, &AnimateUnicornLove::unicornLove>(),
                                    true, "FlyTwo", "FLY"}),
    [](const auto& info) { return info.param.name; });

TEST(HummingBird, UnmatchedCaptionLeavesTheFlagsAndFlower) {
  CreatureRig r("Hello");
  auto* bird = static_cast<AnimateHummingBird*>(HummingBird()(r));
  r.first->SetActive(false);
  r.w.Step();
  bird->TaskOnClick();
  for (const char* flag : {"idle", "takeoff", "fly", "landing", "feedinplace"}) EXPECT_FALSE(r.ownAnim->GetBool(flag)) << flag;
  EXPECT_FALSE(r.first->activeSelf());
  EXPECT_EQ("Hello", r.btn.caption());
}

// The hummingbird sets flags instead of playing states, shows the flower
// while it feeds, and never sets "landing" back: it is still true in the
// second cycle.
TEST(HummingBird, FlagsFollowTheCycleAndLandingStaysSet) {
  CreatureRig r;
  HummingBird()(r);
  r.first->SetActive(false);
  r.w.Step();
  struct Row {
    std::string caption;
    bool idle, takeoff, fly, landing, feedinplace, flower;
  };
  const Row rows[] = {
      {"Fly", false, true, true, false, false, false},     {"Landing", false, false, false, true, false, false},
      {"Feeding", false, false, false, true, true, true},  {"PRESS", true, false, false, true, false, false},
      {"Fly", false, true, true, true, false, false},      {"Landing", false, false, false, true, false, false},
  };
  for (const Row& row : rows) {
    r.btn.button->Press();
    EXPECT_EQ(row.caption, r.btn.caption());
    EXPECT_EQ(row.idle, r.ownAnim->GetBool("idle")) << row.caption;
    EXPECT_EQ(row.takeoff, r.ownAnim->GetBool("takeoff")) << row.caption;
    EXPECT_EQ(row.fly, r.ownAnim->GetBool("fly")) << row.caption;
    EXPECT_EQ(row.landing, r.ownAnim->GetBool("landing")) << row.caption;
    EXPECT_EQ(row.feedinplace, r.ownAnim->GetBool("feedinplace")) << row.caption;
    EXPECT_EQ(row.flower, r.first->activeSelf()) << row.caption;
  }
  EXPECT_EQ("rest", r.ownAnim->CurrentStateName(0)) << "no state is played";
}

// "Colony" makes the bee's own object (the one carrying the behaviour)
// inactive; a real click on the button must still reach it and bring it back.
TEST(Bee, ClickWhileItsOwnObjectIsInactiveBringsItBack) {
  CreatureRig r;
  Bee()(r);
  r.first->SetActive(false);  // the hive waits hidden
  r.w.Step();
  for (int i = 0; i < 5; ++i) r.btn.Click(r.w);
  ASSERT_EQ("Colony", r.btn.caption());
  ASSERT_FALSE(r.creature->activeSelf());
  ASSERT_TRUE(r.first->activeSelf());
  r.btn.Click(r.w);
  EXPECT_TRUE(r.creature->activeSelf());
  EXPECT_FALSE(r.first->activeSelf());
  EXPECT_EQ("idle", r.ownAnim->CurrentStateName(0));
  EXPECT_EQ("PRESS", r.btn.caption());
  r.btn.Click(r.w);
  EXPECT_EQ("takeoff", r.ownAnim->CurrentStateName(0));
  EXPECT_EQ("Fly", r.btn.caption());
}

// Steps are operations of their own: a scene may bind them, and the caption
// they write decides what the next press does.
TEST(Spider, DieShowsDeadAndTheNextPressRests) {
  CreatureRig r;
  auto* spider = r.Add<AnimateSpider>();
  r.w.Step();
  r.btn.button->Press();
  const OpInfo* die = spider->type().FindOp("Die");
  ASSERT_NE(nullptr, die);
  die->call(*spider, Value{});
  EXPECT_EQ("die", r.ownAnim->CurrentStateName(0));
  EXPECT_EQ("DEAD", r.btn.caption());
  r.btn.button->Press();
  EXPECT_EQ("IdleTwo", r.ownAnim->CurrentStateName(0));
  EXPECT_EQ("PRESS", r.btn.caption());
}

TEST(Unicorn, WritesPressWhenItStartsAndNeverAgain) {
  CreatureRig r("");
  r.Add<AnimateUnicorn>();
  EXPECT_EQ("", r.btn.caption());
  r.w.Step();
  EXPECT_EQ("PRESS", r.btn.caption());
  for (int i = 0; i < 7; ++i) {
    r.btn.button->Press();
    EXPECT_NE("PRESS", r.btn.caption()) << "press " << i;
  }
}

// The loving unicorn keeps the scene's caption and talks to the log: once when
// it starts, before every press, and after every kick (a press or a bound call).
TEST(UnicornLove, KeepsTheScenesCaptionAndWritesItsLines) {
  CreatureRig r("Touch me");
  auto* love = static_cast<AnimateUnicornLove*>(WithModel<AnimateUnicornLove, &AnimateUnicornLove::unicornLove>()(r));
  r.w.Step();
  EXPECT_EQ("Touch me", r.btn.caption());
  EXPECT_EQ(std::vector<std::string>{"YOU FOUND ME AND I AM HERE"}, r.w.Logs());
  r.btn.label->text = "PRESS";
  for (int i = 0; i < 4; ++i) r.btn.button->Press();  // Stand, Horn, Fly, Stand
  love->gameObject().SendMessage("Horn");
  love->gameObject().SendMessage("Stand");
  const std::string kick = "I am kicking you a lot!!!!!!";
  EXPECT_EQ((std::vector<std::string>{"YOU FOUND ME AND I AM HERE", "CLICK ME", kick, "CLICK ME", "CLICK ME", "CLICK ME",
                                      kick, kick}),
            r.w.Logs());
  EXPECT_EQ("frontLegKickCombo", r.modelAnim->CurrentStateName(0));
}

TEST(StartLines, LadyBugAndLizardSayTheyHaveStarted) {
  for (Maker make : {WithModel<AnimateLadyBug, &AnimateLadyBug::LadyBug>(), Plain<AnimateLizzard>()}) {
    CreatureRig r;
    make(r);
    r.w.Step();
    EXPECT_EQ(std::vector<std::string>{"I have started"}, r.w.Logs()) << r.behaviour->type().name;
    r.btn.button->Press();
    EXPECT_EQ(1u, r.w.Logs().size()) << "presses write nothing";
  }
}

// The caption is the first Text of the button's hierarchy: the button object's
// own first, then its children depth first, inactive ones included.
TEST(Caption, IsTheFirstTextInTheButtonsHierarchy) {
  TestWorld w;
  CaptionButton b = MakeButton(w, "Later");
  GameObject* creature = w.Make("Creature");
  AddAnimator(w, creature, "creatures");
  auto* monarch = w.Add<AnimateMonarch>(creature);
  monarch->btn = b.button;
  // A hidden label nested under the first child comes before "Text".
  GameObject* icon = b.obj->transform().GetChild(0)->gameObject().name == "Icon"
                         ? &b.obj->transform().GetChild(0)->gameObject()
                         : nullptr;
  ASSERT_NE(nullptr, icon);
  GameObject* hidden = w.Make("Hidden", icon);
  Text* first = w.Add<Text>(hidden);
  first->text = "PRESS";
  hidden->SetActive(false);
  w.Step();
  b.button->Press();
  EXPECT_EQ("TAKEOFF", first->text);
  EXPECT_EQ("Later", b.label->text);
  // A Text on the button object itself comes before all of them.
  Text* own = w.Add<Text>(b.obj);
  own->text = "TAKEOFF";
  b.button->Press();
  EXPECT_EQ("EAT", own->text);
  EXPECT_EQ("TAKEOFF", first->text);
}

// Unset references are reported once, naming the object and the field, and
// presses go on without them.
TEST(MissingReferences, AreLoggedOnceAndPressesDoWhatTheyCan) {
  CreatureRig r;
  auto* cobra = r.w.Add<AnimateCobra>(r.creature);
  r.w.Step();
  EXPECT_EQ((std::vector<std::string>{"AnimateCobra on \"Creature\": Cobra is not set, so no state is played",
                                      "AnimateCobra on \"Creature\": btn is not set, so no press reaches this behaviour"}),
            r.w.Logs());
  cobra->TaskOnClick();
  cobra->gameObject().SendMessage("Attack");
  EXPECT_EQ(2u, r.w.Logs().size());
  EXPECT_EQ("", cobra->btnText);
  // With a button but no model the caption still advances.
  cobra->btn = r.btn.button;
  cobra->TaskOnClick();
  EXPECT_EQ("Scared", r.btn.caption());
  EXPECT_EQ(2u, r.w.Logs().size());
}

TEST(MissingReferences, BeeWithoutHiveStillHidesAndReturns) {
  CreatureRig r;
  r.Add<AnimateBee>();
  r.w.Step();
  r.btn.label->text = "Walk";
  r.btn.button->Press();
  EXPECT_FALSE(r.creature->activeSelf());
  EXPECT_EQ("Colony", r.btn.caption());
  r.btn.button->Press();
  EXPECT_TRUE(r.creature->activeSelf());
  EXPECT_EQ("idle", r.ownAnim->CurrentStateName(0));
  EXPECT_EQ(std::vector<std::string>{"AnimateBee on \"Creature\": beeHive is not set, so it is not switched"}, r.w.Logs());
}

}  // namespace
}  // namespace gemar::testing
