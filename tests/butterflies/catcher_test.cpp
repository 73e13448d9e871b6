// The butterfly catcher: the colours asked in template order, a catch and its
// release 6 s later, the colour bar, wrong colours spinning the flower and
// costing lives, and the contacts it ignores (during a catch, after the last
// colour, from what is not a butterfly, without colours to ask).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "games/butterflies/butterfly_catcher.h"
#include "games/scoring/score_manager.h"
#include "platform/physics/rigidbody.h"
#include "tests/scoring/scoring_world.h"
#include "tests/story/story_world.h"
#include "tests/support/expect_vec.h"

namespace gemar::testing {
namespace {

// Plays the catcher's game with a flock of three butterflies by touching the catcher with chosen
// ones and letting the seconds pass. A right touch starts a 6 s catch that fills the bar and ends
// in the next colour, while a wrong one costs a life and spins the flower. CatchRig wires up
// everything the catcher refers to, and its short methods choose a butterfly, touch with it and
// read the ring back. Because the catcher moves on only as time runs, the order of touches and
// waits decides what each touch means.
const Color kRed{1, 0, 0, 1}, kYellow{1, 1, 0, 1}, kBlue{0, 0, 1, 1};

// The world comes first among the members: it is built before anything that is made in it, and the
// pointers below refer to objects it holds. The static score is reset before the set-up and again
// in the destructor, so no test passes its points on to the next.
struct CatchRig {
  StoryWorld w;
  GlobalFlock* flock;
  ButterflyCatcher* catcher;
  ButterflyFlower* flower;
  Renderer* ring;
  Image* bar;
  ScoreManager* manager;
  explicit CatchRig(bool withFlock = true) {
    ResetProcessWideValues();
    flock = w.MakeFlock({"Red", "Yellow", "Blue"}, 3, true, {0, 0, 5});
    GameObject* game = w.Make("Game");
    manager = w.Add<ScoreManager>(game);
    manager->scoreText = w.Add<Text>(w.Make("Points"));
    manager->livesText = w.Add<Text>(w.Make("Lives"));
    manager->livesCount = 3;
    GameObject* c = w.Make("Catcher");
    w.Add<SphereCollider>(c)->isTrigger = true;
    w.Add<Rigidbody>(c)->isKinematic = true;
    catcher = w.Add<ButterflyCatcher>(c);
    // The flock is made in either case and only the link is left out, so Butterfly works even when
    // the catcher has no colours to ask.
    if (withFlock) catcher->globalFlock = flock;
    GameObject* r = w.Make("Ring", c);
    ring = w.Add<MeshRenderer>(r);
    catcher->glowRing = ring;
    flower = w.Add<ButterflyFlower>(w.Make("Flower", c));
    catcher->flower = flower;
    GameObject* canvas = w.Make("Canvas");
    w.Add<Canvas>(canvas);
    bar = w.Add<Image>(w.Make("Fill", canvas));
    catcher->colorFiller = bar;
    auto* sound = w.Add<AudioSource>(w.Make("Catch"));
    sound->playOnAwake = false;
    sound->clip = std::make_shared<AudioClip>(AudioClip{"catch", "audio/butterfly_catch.wav", 0.3f});
    catcher->catchSound = sound;
    // Lets the components start and the first colour be asked before a test touches anything.
    w.Step(2);
  }
  ~CatchRig() { ResetProcessWideValues(); }
  // The index follows the template order given to MakeFlock: 0 is red, 1 yellow and 2 blue.
  MonarchFlock* Butterfly(int i) { return StoryWorld::Agent(flock->allButterfly[static_cast<size_t>(i)]); }
  void Touch(MonarchFlock* b) { catcher->OnTriggerEnter(StoryWorld::ColliderOf(b->gameObject())); }
  Color Asked() const { return ring->material.GetColor("_TintColor"); }
  int CatchSounds() const {
    int n = 0;
    // Counts by the name of the object that played, so sounds from elsewhere, such as the score,
    // are left out.
    for (auto& o : w.Texts("sound", "object")) n += o == "Catch";
    return n;
  }
};

void ExpectColour(Color expected, Color actual, const char* what) {
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(expected[i], actual[i]) << what << " " << i;
}

TEST(ButterflyCatcher, AsksTheColoursInTemplateOrderAndStopsAfterTheLast) {
  CatchRig r;
  ExpectColour(kRed, r.Asked(), "first");
  ExpectColour(kRed, r.bar->color, "the bar in the asked colour");
  r.Touch(r.Butterfly(0));
  EXPECT_TRUE(r.catcher->catched);
  EXPECT_EQ(1, ScoreManager::score);
  EXPECT_EQ(&r.catcher->transform(), r.Butterfly(0)->transform().parent()) << "it sits on the catcher";
  EXPECT_TRUE(r.Butterfly(0)->landing);
  EXPECT_FALSE(StoryWorld::ColliderOf(r.Butterfly(0)->gameObject()).enabled()) << "caught once only";
  r.w.Wait(5.9f);
  ExpectColour(kRed, r.Asked(), "until the release");
  r.w.Wait(0.2f);
  ExpectColour(kYellow, r.Asked(), "6 s after the catch");
  ExpectColour(kYellow, r.bar->color, "the bar takes the new colour");
  EXPECT_FALSE(r.catcher->catched);
  EXPECT_NE(&r.catcher->transform(), r.Butterfly(0)->transform().parent()) << "released";
  r.Touch(r.Butterfly(1));
  r.w.Wait(6.1f);
  ExpectColour(kBlue, r.Asked(), "third");
  r.Touch(r.Butterfly(2));
  r.w.Wait(6.1f);
  ExpectColour(kBlue, r.Asked(), "the ring stays on the last colour");
  // The flag stays set after the last release, and a set flag is what makes the catcher pass over
  // contacts.
  EXPECT_TRUE(r.catcher->catched) << "and catches no more";
  EXPECT_EQ(3, ScoreManager::score);
  EXPECT_EQ(3, r.manager->livesCount);
}

TEST(ButterflyCatcher, TheColourBarFillsInSixSecondsFromEmptyAtEachCatch) {
  CatchRig r;
  r.Touch(r.Butterfly(0));
  r.w.Step();
  EXPECT_NEAR(0, r.bar->transform().localScale.x, 0.01f);
  r.w.Wait(3);
  // Just over 3 of the 6 s have run, so the scale is close to 0.5.
  EXPECT_NEAR(0.5f, r.bar->transform().localScale.x, 0.01f);
  r.w.Wait(3.1f);
  // After 6.1 s a bar that went on growing would be near 1.02 and miss the tolerance, so this also
  // shows that it stops at full.
  EXPECT_NEAR(1, r.bar->transform().localScale.x, 0.01f);
  r.Touch(r.Butterfly(1));
  r.w.Step();
  EXPECT_NEAR(0, r.bar->transform().localScale.x, 0.01f) << "restarts from empty";
}

TEST(ButterflyCatcher, AWrongColourSpinsTheFlowerAndCostsALifeEachTimeButNotDuringACatch) {
  CatchRig r;
  r.Touch(r.Butterfly(2));
  EXPECT_TRUE(r.flower->spin);
  EXPECT_EQ("2", r.manager->livesText->text);
  EXPECT_FALSE(r.catcher->catched);
  EXPECT_FALSE(r.Butterfly(2)->landing) << "it flies on";
  // The same butterfly costs a second life, as a wrong touch leaves its collider on. The lives go
  // from 3 to 2 to 1, and the touch during the red catch below leaves them at 1.
  r.Touch(r.Butterfly(2));
  EXPECT_EQ("1", r.manager->livesText->text);
  r.Touch(r.Butterfly(0));
  r.Touch(r.Butterfly(2));
  EXPECT_EQ("1", r.manager->livesText->text) << "contacts during a catch count for nothing";
  EXPECT_EQ(1, ScoreManager::score);
}

TEST(ButterflyCatcher, TheCatchSoundPlaysOneSecondAfterEveryAcceptedContact) {
  CatchRig r;
  r.Touch(r.Butterfly(1));  // wrong
  r.Touch(r.Butterfly(0));  // right
  r.w.Wait(0.9f);
  EXPECT_EQ(0, r.CatchSounds());
  r.w.Wait(0.2f);
  // Both contacts fall in the same frame and so do their sounds, so the check asks for at least
  // one and not for a count of two.
  EXPECT_GE(r.CatchSounds(), 1);
}

struct IgnoredCase {
  const char* name;
  bool withFlock;
  bool notAButterfly;
};

class CatcherIgnores : public ::testing::TestWithParam<IgnoredCase> {};

TEST_P(CatcherIgnores, NoSoundLifeOrSpin) {
  const IgnoredCase& c = GetParam();
  CatchRig r(c.withFlock);
  if (c.notAButterfly) {
    GameObject* bug = r.w.Make("Bug");
    r.w.Add<SphereCollider>(bug);
    r.catcher->OnTriggerEnter(StoryWorld::ColliderOf(*bug));
  } else {
    // Yellow would be a wrong colour if red were asked, so the lives left at 3 show that without
    // colours nothing is judged at all.
    r.Touch(r.Butterfly(1));
  }
  // Longer than the second by which the catch sound lags behind a contact, so a sound wrongly
  // started would have been heard.
  r.w.Wait(1.2f);
  EXPECT_EQ(0, r.CatchSounds());
  EXPECT_EQ(3, r.manager->livesCount);
  EXPECT_FALSE(r.flower->spin);
  EXPECT_EQ(0, ScoreManager::score);
  if (!c.withFlock) EXPECT_EQ(1, r.w.LogsContaining("globalFlock is not set"));
}

INSTANTIATE_TEST_SUITE_P(Contacts, CatcherIgnores,
                         ::testing::Values(IgnoredCase{"NotAButterfly", true, true},
                                           IgnoredCase{"NoColoursToAsk", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gemar::testing
