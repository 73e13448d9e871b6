// The sliding objects of the ski run: the slide to a fixed or a moving target,
// its 4 s run, the rest at the end and the end at 8 s, and what being caught does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/render/particle_system.h"
#include "tests/arcade/arcade_world.h"

namespace gemar::testing {
namespace {

// Lets objects slide through simulated seconds and compares their place, their flags and the
// world's logs and sounds with what is due at that moment. The waits add up across a test, so each
// check stands just before or just after a moment at which something changes: 2 s, 4 s and 8 s of
// a slide, or half a second after a catch. Catches are made by calling OnTriggerEnter or Collected
// directly, which keeps them independent of the physics. Handles stand in for pointers wherever an
// object is expected to be destroyed.
struct PathCase {
  const char* name;
  bool freePath;
  Vec3 afterMove;  // where the object is 4 s after it started, the target having moved at 2 s
};

class SkiObjectPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(SkiObjectPath, SlidesToItsTarget) {
  ArcadeWorld w;
  GameObject* target = w.Make("Goal");
  target->transform().SetPosition({0, 0, 0});
  SkiObject* ski = w.MakeSlider("Sled", TagColor::Blue, true, {0, 0, 4});
  // Set before the first frame, because the slide takes its start and the target's place when it
  // starts. The 4 units to the goal take 4 s, so 2 s bring the sled to z = 2.
  ski->targetPoint = target;
  ski->freePath = GetParam().freePath;
  w.Wait(2);
  ExpectVec({0, 0, 2}, ski->transform().position(), 0.01f, "half way after 2 s");
  EXPECT_NEAR(0.5f, ski->travelTime, 0.005f);

  // Moving the goal at half way is what parts the two kinds: the free path still ends at {0, 0,
  // 0}, the other one at {4, 0, 0}. The stored targetPosition keeps the old place in both.
  target->transform().SetPosition({4, 0, 0});
  w.Wait(2);
  ExpectVec(GetParam().afterMove, ski->transform().position(), 0.01f, "at the end after 4 s");
  ExpectVec({0, 0, 0}, ski->targetPosition, "the target's place when the object started");
}

INSTANTIATE_TEST_SUITE_P(Paths, SkiObjectPath,
                         ::testing::Values(PathCase{"FixedAtStart", true, {0, 0, 0}},
                                           PathCase{"FollowsTheTarget", false, {4, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SkiObject, RestsAtTheEndAndIsGoneAtEightSeconds) {
  ArcadeWorld w;
  GameObject* target = w.Make("Goal");
  target->transform().SetPosition({1, 0, 0});
  SkiObject* ski = w.MakeSlider("Sled", TagColor::Red, true, {1, 0, 8});
  ski->targetPoint = target;
  // The handle turns false once the object is destroyed, so it can still be asked at the end, when
  // ski itself must no longer be used.
  Handle<GameObject> sled = &ski->gameObject();
  w.Wait(4.05f);
  ExpectVec({1, 0, 0}, ski->transform().position(), "at the end");
  w.Wait(3.85f);
  ASSERT_TRUE(sled) << "still there at 7.9 s";
  ExpectVec({1, 0, 0}, ski->transform().position(), "resting at the end");
  w.Wait(0.15f);
  EXPECT_FALSE(sled) << "gone after 8 s";
}

TEST(SkiObject, WithoutATargetItStaysAndSaysSo) {
  ArcadeWorld w;
  SkiObject* ski = w.MakeSlider("Sled", TagColor::Blue, true, {0, 1, 2});
  w.Wait(1);
  ExpectVec({0, 1, 2}, ski->transform().position());
  // The exact match on the log also shows that the message comes once, not in each of the 60 or so
  // frames.
  EXPECT_THAT(w.Logs(), ::testing::ElementsAre("SkiObject on \"Sled\": targetPoint is not set"));
}

struct ContactCase {
  const char* name;
  bool colored;
  bool caught;
};

class SkiObjectContact : public ::testing::TestWithParam<ContactCase> {};

TEST_P(SkiObjectContact, ATriggerCatchesOnlyUncolouredObjects) {
  ArcadeWorld w;
  SkiObject* ski = w.MakeSlider("Sled", TagColor::Blue, GetParam().colored);
  GameObject* volume = w.Make("Volume");
  auto* trigger = w.Add<BoxCollider>(volume);
  trigger->isTrigger = true;
  w.Step();
  ski->OnTriggerEnter(*trigger);
  EXPECT_EQ(GetParam().caught, ski->catched);
  EXPECT_EQ(!GetParam().caught, ski->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Contacts, SkiObjectContact,
                         ::testing::Values(ContactCase{"Uncoloured", false, true}, ContactCase{"Coloured", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SkiObject, CaughtItGoesWithItsEffectAndItsSoundIsHeardWhereItWas) {
  ArcadeWorld w;
  GameObject* model = w.Template("Gem");
  ASSERT_NE(nullptr, model);
  GameObject* gem = w.world.Instantiate(*model, Vec3{0.5f, 1, 2}, math::Euler({0, 45, 0}));
  auto* ski = gem->GetComponent<SkiObject>();
  ski->targetPoint = w.world.Find("Target");
  Handle<GameObject> alive = gem;
  w.Step();
  // Read after the frame, which has already moved the gem off its spawn point; the effect and the
  // sound are due here and not at {0.5, 1, 2}.
  Vec3 at = gem->transform().position();

  ski->Collected();
  EXPECT_FALSE(gem->activeSelf());
  EXPECT_TRUE(ski->catched);
  EXPECT_FALSE(gem->GetComponent<Collider>()->enabled());

  GameObject* effect = w.world.Find("Sparkle(Clone)");
  ASSERT_NE(nullptr, effect) << "a root object: not under the gem";
  ExpectVec(at, effect->transform().position(), "the effect where the gem was caught");
  ExpectVec({0, 0, 1}, effect->transform().forward(), "unrotated");

  GameObject* voice = w.world.Find("One shot audio");
  ASSERT_NE(nullptr, voice);
  ExpectVec(at, voice->transform().position(), "the sound where the gem was caught");
  auto* source = voice->GetComponent<AudioSource>();
  EXPECT_TRUE(source->isPlaying()) << "heard, though the gem is switched off";
  // Copied now because the voice and its source are gone by the time the length is needed.
  float clipLength = source->clip->length;
  Handle<GameObject> voiceLeft = voice;
  EXPECT_FALSE(gem->GetComponent<AudioSource>()->isPlaying());
  EXPECT_THAT(w.Texts("sound", "object"), ::testing::ElementsAre("One shot audio"));
  EXPECT_THAT(w.Texts("sound", "clip"), ::testing::ElementsAre("score_up"));

  ski->Collected();  // a second catch of the same object
  EXPECT_EQ(1, w.LiveNamed("Sparkle(Clone)"));
  EXPECT_EQ(1, w.Count("sound"));

  // Together with the 0.15 s below this makes 0.55 s, so the two checks lie on either side of the
  // half second.
  w.Wait(0.4f);
  EXPECT_TRUE(alive) << "destroyed half a second after the catch";
  ExpectVec(at, gem->transform().position(), "a caught object slides no more");
  w.Wait(0.15f);
  EXPECT_FALSE(alive);
  w.Wait(clipLength + 0.1f);
  EXPECT_FALSE(voiceLeft) << "the sound's holder goes when the clip has run";
}

}  // namespace
}  // namespace gemar::testing
