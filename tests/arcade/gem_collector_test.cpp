// The gem collector: ten gems of each colour in turn, blue, yellow, purple and
// red; each gem of the asked colour a point, 5 s, a sound and an effect; each
// finished colour its indicator, a bigger collector and the next colour asked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "games/arcade/gem_collector.h"
#include "games/arcade/gem_status_cirlec.h"
#include "games/scoring/score.h"
#include "games/scoring/timer.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/canvas.h"
#include "tests/arcade/arcade_world.h"

namespace gemar::testing {
namespace {

// Takes a gem collector through its four colours and reads back its counters, indicator sprites,
// target objects, texts, clock and size. CollectorRig wires a complete collector in code and steps
// once at the end, so every reference is in place before the first frame starts it. Touch makes a
// gem, lets it start and hands its collider to OnTriggerEnter; Collect repeats that and insists
// that each gem was caught. Arrays run in stage order, blue, yellow, purple, red, so an index
// means the same colour in all of them. The rig holds raw pointers into the world, which must
// outlive it.
struct CollectorRig {
  GemCollector* collector = nullptr;
  Collider* volume = nullptr;
  std::array<Image*, 4> indicators{};
  std::array<GameObject*, 4> targets{};
  Text* scoreText = nullptr;
  Text* added = nullptr;
  Timer* timer = nullptr;

  explicit CollectorRig(ArcadeWorld& w) {
    GameObject* c = w.Make("Collector");
    auto* box = w.Add<BoxCollider>(c);
    box->isTrigger = true;
    volume = box;
    collector = w.Add<GemCollector>(c);
    // One zero per colour; the collector needs as many entries here as it has indicators and
    // targets.
    collector->counters = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
      GameObject* ind = w.Make("Indicator" + std::to_string(i));
      indicators[i] = w.Add<Image>(ind);
      auto* status = w.Add<GemStatusCirlec>(ind);
      // Numbered names let the tests read from a sprite both the state and the colour it belongs
      // to.
      status->current = "current" + std::to_string(i);
      status->completed = "completed" + std::to_string(i);
      collector->statusCirlecs.push_back(status);
      targets[i] = w.Make("Target" + std::to_string(i));
      collector->targets.push_back(targets[i]);
    }
    GameObject* clock = w.Make("Clock");
    w.Add<Text>(clock);
    added = w.Add<Text>(w.Make("Added"));
    timer = w.Add<Timer>(clock);
    timer->timer = 100;
    timer->addedTimeText = added;
    collector->timer = timer;
    GameObject* counter = w.Make("Counter");
    scoreText = w.Add<Text>(counter);
    auto* score = w.Add<Score>(counter);
    score->scorePrefix = "Gems";
    score->scoreText = scoreText;
    collector->score = score;
    auto* pop = w.Add<AudioSource>(w.Make("Pop"));
    // Keeps the source silent at start, so a "sound" event from Pop comes from a caught gem.
    pop->playOnAwake = false;
    pop->clip = std::make_shared<AudioClip>(AudioClip{"pop", "audio/pop.wav", 0.2f});
    collector->audioSource = pop;
    // The game's points for the result screen.
    auto* manager = w.Add<ScoreManager>(w.Make("Game"));
    manager->scoreText = w.Add<Text>(w.Make("Points"));
    w.Step();
  }

  // A gem of that colour touches the collector (the gem has started).
  SkiObject* Touch(ArcadeWorld& w, TagColor color, bool colored = true) {
    SkiObject* gem = w.MakeSlider("Gem", color, colored, {0, 0, 3});
    gem->targetPoint = &collector->gameObject();
    // The gem has to start before the contact. The frame also runs the clock, so a test that
    // compares times exactly makes its gem by hand instead.
    w.Step();
    collector->OnTriggerEnter(ArcadeWorld::ColliderOf(*gem));
    return gem;
  }
  void Collect(ArcadeWorld& w, TagColor color, int n) {
    // ASSERT needs a function returning void, and on failure it leaves only Collect: the calling
    // test goes on.
    for (int i = 0; i < n; ++i) ASSERT_TRUE(Touch(w, color)->catched) << static_cast<int>(color) << " gem " << i;
  }
  std::vector<std::string> Sprites() const {
    std::vector<std::string> out;
    for (auto* i : indicators) out.push_back(i->sprite);
    return out;
  }
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    for (auto* t : targets) out.push_back(t->activeSelf());
    return out;
  }
};

using ::testing::ElementsAre;

// Stage 0 is blue. Only its indicator has a sprite and only its target is shown; the other three
// wait for their turn.
TEST(GemCollector, StartsOnBlue) {
  ArcadeWorld w;
  CollectorRig r(w);
  EXPECT_THAT(r.Sprites(), ElementsAre("current0", "", "", ""));
  EXPECT_THAT(r.Shown(), ElementsAre(true, false, false, false));
  EXPECT_EQ(0, r.collector->CurrentStage());
}

TEST(GemCollector, AGemOfTheAskedColourCountsEverywhere) {
  ArcadeWorld w;
  CollectorRig r(w);
  SkiObject* gem = w.MakeSlider("Gem", TagColor::Blue, true, {0, 0, 3});
  w.Step();
  // Read after the last step, so no running time lies between this value and the check, and the
  // difference is exactly the 5 s bonus.
  float before = r.timer->timer;
  r.collector->OnTriggerEnter(ArcadeWorld::ColliderOf(*gem));
  EXPECT_TRUE(gem->catched);
  EXPECT_FALSE(gem->gameObject().activeSelf());
  EXPECT_THAT(r.collector->counters, ElementsAre(1, 0, 0, 0));
  EXPECT_EQ("Gems: 1", r.scoreText->text);
  EXPECT_EQ(1, ScoreManager::score) << "the points the result screen shows";
  EXPECT_NEAR(before + 5, r.timer->timer, 1e-4f);
  EXPECT_EQ("+5", r.added->text);
  EXPECT_THAT(w.Texts("sound", "object"), ::testing::Contains("Pop"));
  ExpectVec({1, 1, 1}, r.collector->transform().localScale, "grows only with a finished colour");
}

// One contact that must change nothing. `name` becomes part of the test's name, so it has to be
// unique and made of letters, digits or underscores.
struct IgnoredCase {
  const char* name;
  TagColor color;
  bool colored;
  bool alreadyCaught;
};

class GemCollectorIgnores : public ::testing::TestWithParam<IgnoredCase> {};

// Checks every place a caught gem would leave a mark: counters, both scores, the added time text
// and the sounds. A gem that was refused must also stay uncaught and go on sliding.
TEST_P(GemCollectorIgnores, ContactsThatAreNotTheAskedGem) {
  ArcadeWorld w;
  CollectorRig r(w);
  const IgnoredCase& c = GetParam();
  SkiObject* gem = w.MakeSlider("Gem", c.color, c.colored, {0, 0, 3});
  gem->targetPoint = &r.collector->gameObject();
  w.Step();
  // Set after the gem has started, so the flag is the only thing that sets this gem apart from one
  // that counts.
  if (c.alreadyCaught) gem->catched = true;
  int sounds = w.Count("sound");
  r.collector->OnTriggerEnter(ArcadeWorld::ColliderOf(*gem));

  EXPECT_THAT(r.collector->counters, ElementsAre(0, 0, 0, 0));
  EXPECT_EQ("", r.scoreText->text);
  EXPECT_EQ(0, ScoreManager::score);
  EXPECT_EQ("", r.added->text);
  EXPECT_EQ(sounds, w.Count("sound"));
  // The gem caught beforehand is left out, since its flag was set by the test itself.
  if (!c.alreadyCaught) {
    EXPECT_FALSE(gem->catched);
    // travelTime grows as the gem slides, so a larger value one frame later shows that the contact
    // did not stop it.
    float progress = gem->travelTime;
    w.Step();
    EXPECT_GT(gem->travelTime, progress) << "it keeps sliding";
  }
}

// Each row breaks a single condition: the wrong colour, not coloured, or already caught. A failure
// therefore points to the check that is missing.
INSTANTIATE_TEST_SUITE_P(Contacts, GemCollectorIgnores,
                         ::testing::Values(IgnoredCase{"AnotherColour", TagColor::Yellow, true, false},
                                           IgnoredCase{"Uncoloured", TagColor::Blue, false, false},
                                           IgnoredCase{"AlreadyCaught", TagColor::Blue, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Touch delivers the first contact and this test the second, with no frame in between. The gem is
// already marked as caught, so the counter stays at 1 instead of going to 2.
TEST(GemCollector, AGemTouchingTwiceCountsOnce) {
  ArcadeWorld w;
  CollectorRig r(w);
  SkiObject* gem = r.Touch(w, TagColor::Blue);
  r.collector->OnTriggerEnter(ArcadeWorld::ColliderOf(*gem));  // in the same step
  EXPECT_THAT(r.collector->counters, ElementsAre(1, 0, 0, 0));
  EXPECT_EQ("Gems: 1", r.scoreText->text);
}

// Physics delivers the contacts here, in place of the direct call in Touch. The gem slides in from
// 2 units away with two colliders, its own and one on a child, and both may reach the trigger
// together.
TEST(GemCollector, AGemOfTwoPartsSlidingIntoTheTriggerIsCaughtOnce) {
  ArcadeWorld w;
  CollectorRig r(w);
  w.Add<Rigidbody>(&r.collector->gameObject())->isKinematic = true;
  SkiObject* gem = w.MakeSlider("Gem", TagColor::Blue, true, {0, 0, 2});
  auto* body = w.Add<Rigidbody>(&gem->gameObject());
  body->isKinematic = true;
  body->useGravity = false;
  // A second volume on a part of the gem: the gem goes with the first contact.
  GameObject* part = w.Make("Part", &gem->gameObject());
  part->transform().localPosition = {0.05f, 0, 0};
  w.Add<SphereCollider>(part);
  gem->targetPoint = &r.collector->gameObject();
  // The gem is destroyed during the wait, so it is watched through a handle that then turns false.
  Handle<SkiObject> sliding = gem;
  w.Wait(4.1f);
  EXPECT_FALSE(sliding) << "caught in the trigger and gone (an uncaught gem rests there until 8 s)";
  EXPECT_THAT(r.collector->counters, ElementsAre(1, 0, 0, 0));
  EXPECT_EQ("Gems: 1", r.scoreText->text);
}

// The collider's object has no SkiObject. The contact must pass without counting and without a
// message in the log.
TEST(GemCollector, AnObjectWithoutASlideIsIgnored) {
  ArcadeWorld w;
  CollectorRig r(w);
  auto* rock = w.Add<SphereCollider>(w.Make("Rock"));
  r.collector->OnTriggerEnter(*rock);
  EXPECT_THAT(r.collector->counters, ElementsAre(0, 0, 0, 0));
  EXPECT_TRUE(w.Logs().empty());
}

// Nine gems leave the stage as it was, and the tenth changes everything at once: sprite, target,
// size and the colour asked for. The text ends at 11, ten blue and one yellow, because the yellow
// gem offered too early and the blue one offered too late were both refused.
TEST(GemCollector, TheTenthGemFinishesAColourAndAsksForTheNext) {
  ArcadeWorld w;
  CollectorRig r(w);
  r.Collect(w, TagColor::Blue, 9);
  EXPECT_THAT(r.Sprites(), ElementsAre("current0", "", "", ""));
  EXPECT_FALSE(r.Touch(w, TagColor::Yellow)->catched) << "yellow is not asked yet";
  r.Collect(w, TagColor::Blue, 1);
  EXPECT_THAT(r.collector->counters, ElementsAre(10, 0, 0, 0));
  EXPECT_THAT(r.Sprites(), ElementsAre("completed0", "current1", "", ""));
  EXPECT_THAT(r.Shown(), ElementsAre(false, true, false, false));
  ExpectVec({1.2f, 1.2f, 1.2f}, r.collector->transform().localScale);
  EXPECT_FALSE(r.Touch(w, TagColor::Blue)->catched) << "blue is done";
  EXPECT_TRUE(r.Touch(w, TagColor::Yellow)->catched);
  EXPECT_EQ("Gems: 11", r.scoreText->text);
}

TEST(GemCollector, AllFourColoursThenNothingChanges) {
  ArcadeWorld w;
  CollectorRig r(w);
  // The colours have to come in stage order, because Collect fails on a gem whose colour is not
  // being asked for.
  for (TagColor c : {TagColor::Blue, TagColor::Yellow, TagColor::Purple, TagColor::Red}) r.Collect(w, c, 10);
  EXPECT_THAT(r.Sprites(), ElementsAre("completed0", "completed1", "completed2", "completed3"));
  EXPECT_THAT(r.Shown(), ElementsAre(false, false, false, true)) << "the last colour's target stays";
  // Each finished colour adds 0.2 to the size: 1 + 4 * 0.2 = 1.8. Multiplying by 1.2 each time
  // would give about 2.07.
  ExpectVec({1.8f, 1.8f, 1.8f}, r.collector->transform().localScale);
  // No stage is left, and -1 is not a valid index into the arrays, so check it before using it as
  // one.
  EXPECT_EQ(-1, r.collector->CurrentStage());
  EXPECT_EQ("Gems: 40", r.scoreText->text);
  EXPECT_EQ(40, ScoreManager::score);

  // The first and the last colour are both refused now, so the counters cannot rise above 10.
  for (TagColor c : {TagColor::Blue, TagColor::Red}) EXPECT_FALSE(r.Touch(w, c)->catched);
  EXPECT_THAT(r.collector->counters, ElementsAre(10, 10, 10, 10));
  EXPECT_THAT(r.Sprites(), ElementsAre("completed0", "completed1", "completed2", "completed3"));
  ExpectVec({1.8f, 1.8f, 1.8f}, r.collector->transform().localScale);
}

TEST(GemCollector, ItsEffectIsACopyUnderTheCollector) {
  ArcadeWorld w;
  CollectorRig r(w);
  // Moved away from the origin, so an effect left at its template's own position would fail the
  // check below.
  r.collector->transform().SetPosition({1, 2, 3});
  r.collector->positiveEffect = w.Template("Sparkle");
  r.Touch(w, TagColor::Blue);
  GameObject* effect = w.world.Find("Collector/Sparkle(Clone)");
  // Stops the test here, as the next line dereferences the pointer.
  ASSERT_NE(nullptr, effect);
  ExpectVec({1, 2, 3}, effect->transform().position());
}

}  // namespace
}  // namespace gemar::testing
