// The small companions of the games: the lives counter bound to controls, the
// celebration effects of a result screen and the spark count of the
// electric-water result screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "games/scoring/life_handler.h"
#include "games/scoring/reward_effects.h"
#include "tests/scoring/scoring_world.h"

namespace gemar::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The count has no floor: two up gives 2, and three down from there gives -1.
TEST(LifeHandler, CountsFromZeroInBothDirections) {
  ScoringWorld w;
  w.Open();
  Text* shown = w.MakeText("Lives");
  auto* lives = w.Add<LifeHandler>(w.Make("Lives counter"));
  lives->livesText = shown;
  w.Step();
  lives->IncreaseLives();
  lives->IncreaseLives();
  EXPECT_EQ(shown->text, "2");
  lives->DecreaseLives();
  lives->DecreaseLives();
  lives->DecreaseLives();
  EXPECT_EQ(shown->text, "-1");
}

TEST(LifeHandler, WithoutItsTextItLogsOnce) {
  ScoringWorld w;
  w.Open();
  auto* lives = w.Add<LifeHandler>(w.Make("Counter"));
  lives->IncreaseLives();
  lives->DecreaseLives();
  // Both calls need the missing text, but the list must hold exactly one line, so the complaint is
  // not repeated per call.
  EXPECT_THAT(w.Logs(), ElementsAre("LifeHandler on \"Counter\": livesText is not set"));
}

// `playing` lists the effects in the order they are created in the test, as the comparison is
// sensitive to order.
struct EffectCase {
  const char* op;
  std::vector<const char*> playing;
};

class RewardEffectsPlay : public ::testing::TestWithParam<EffectCase> {};

TEST_P(RewardEffectsPlay, TheirEffects) {
  ScoringWorld w;
  w.Open();
  auto* effects = w.Add<RewardEffects>(w.Make("Result"));
  auto make = [&](const char* name) {
    auto* p = w.Add<ParticleSystem>(w.Make(name));
    // Each effect is silenced before the step, so whatever plays at the end was started by the
    // operation under test.
    p->playOnAwake = false;
    p->Stop();
    return p;
  };
  effects->effectOne = make("One");
  effects->effectTwo = make("Two");
  effects->effectThree = make("Three");
  effects->iceEffect = make("Ice");
  w.Step();
  // Going through the type's operation table also checks that the operation is registered under
  // this name. The assertion stops the test before a null entry is called.
  const OpInfo* op = effects->type().FindOp(GetParam().op);
  ASSERT_NE(op, nullptr);
  op->call(*effects, {});
  std::vector<std::string> playing;
  for (auto* p : w.world.FindObjectsOfType<ParticleSystem>())
    if (p->isPlaying()) playing.push_back(p->gameObject().name);
  // Converted to strings so that the comparison looks at the text and not at the pointers.
  std::vector<std::string> expected(GetParam().playing.begin(), GetParam().playing.end());
  EXPECT_EQ(playing, expected);
}

// The operation names double as test names, so they must be unique and made of letters, digits or
// underscores. PlayThree is the Play operation that leaves the ice effect out.
INSTANTIATE_TEST_SUITE_P(Ops, RewardEffectsPlay,
                         ::testing::Values(EffectCase{"PlayOne", {"One", "Ice"}}, EffectCase{"PlayTwo", {"Two", "Ice"}},
                                           EffectCase{"PlayThree", {"Three"}}, EffectCase{"IceEffect", {"Ice"}}),
                         [](const auto& info) { return std::string(info.param.op); });

// Unlike the lives counter without its text, missing effects count as a normal setup: the
// operations do nothing and log nothing.
TEST(RewardEffects, UnsetEffectsAreSkipped) {
  ScoringWorld w;
  w.Open();
  auto* effects = w.Add<RewardEffects>(w.Make("Result"));
  effects->PlayOne();
  effects->PlayTwo();
  effects->PlayThree();
  effects->IceEffect();
  EXPECT_THAT(w.Logs(), IsEmpty());
}

struct SparkCase {
  const char* scene;
  const char* text;      // of the scene's "ElectricText", or nullptr when it has none
  bool logs;
};

class SparkCount : public ::testing::TestWithParam<SparkCase> {};

TEST_P(SparkCount, ShowsOnlyOnTheElectricWaterResultScene) {
  const SparkCase& c = GetParam();
  ScoringWorld w;
  // This value is static and outlives the world, so each case sets it again, and does so before
  // the scene opens and can read it.
  StaticValue::electrictySpawned = 17;
  w.Open(c.scene);
  w.Step();
  if (c.text) {
    // Scenes may keep the text at the root or under a Canvas, so both places are tried.
    GameObject* holder = w.world.Find("ElectricText") ? w.world.Find("ElectricText") : w.world.Find("Canvas/ElectricText");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetComponent<Text>()->text, c.text);
  }
  EXPECT_EQ(!w.Logs().empty(), c.logs);
  EXPECT_EQ(StaticValue::electrictySpawned, 17) << "read, never reset";
}

// The second scene shares its last name with the first but sits in another folder, has no text and
// logs. The third does have the text, which stays "none yet" although the count is 17.
INSTANTIATE_TEST_SUITE_P(Scenes, SparkCount,
                         ::testing::Values(SparkCase{"Scenes/Water/98 - Score", "17", false},
                                           SparkCase{"Scenes/Other/98 - Score", nullptr, true},
                                           SparkCase{"Scenes/Other/Sparks", "none yet", false}));

}  // namespace
}  // namespace gemar::testing
