// The ski run scene as the app ships it, with the gems' contacts with the
// basket delivered by hand: the scene's wiring of counter, clock, indicators,
// targets, sounds and the score-triggered surprise.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "games/arcade/gem_collector.h"
#include "games/arcade/ski_object_spawner.h"
#include "games/scoring/timer.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/canvas.h"
#include "tests/arcade/arcade_world.h"

namespace gemar::testing {
namespace {

// Loads the shipped scene, marks its image target as tracked and then plays by handing gems to the
// collector one at a time. Deliver is the path the tests share: it copies a template on the
// collector, lets one frame pass and reports the contact itself, after which the tests read the
// texts, sprites, sounds and objects that the scene's wiring should have changed. The score is
// static and outlives a world, so it is reset on both sides of each test.
class SkiRunScene : public ::testing::Test {
 protected:
  // The reset comes before the load so that the scene starts from a score of 0. The fatal
  // assertions end the set-up early, and GoogleTest then skips the test body, so no test runs with
  // a null collector.
  void SetUp() override {
    ResetProcessWideValues();
    ASSERT_TRUE(w.Load("Scenes/Games/SkiRun"));
    w.Step();
    w.Marker(TrackingStatus::Tracked, "ImageTarget");
    collector = w.world.FindObjectOfType<GemCollector>();
    ASSERT_NE(nullptr, collector);
  }
  void TearDown() override { ResetProcessWideValues(); }

  std::string TextAt(const std::string& path) { return w.world.Find(path, true)->GetComponent<Text>()->text; }
  std::string SpriteAt(const std::string& path) { return w.world.Find(path)->GetComponent<Image>()->sprite; }

  // A gem of the scene's own templates touches the basket.
  SkiObject* Deliver(const std::string& templateName) {
    GameObject* model = nullptr;
    for (auto& t : w.world.templates())
      if (t->name == templateName) model = t.get();
    EXPECT_NE(nullptr, model) << templateName;
    GameObject* gem = w.world.Instantiate(*model, collector->transform().position(), math::Identity());
    auto* ski = gem->GetComponent<SkiObject>();
    // The gem is aimed at the very place where it was put, so its slide during the next frame does
    // not carry it away from the basket.
    ski->targetPoint = &collector->gameObject();
    w.Step();
    collector->OnTriggerEnter(*gem->GetComponent<Collider>());
    return ski;
  }

  TestWorld w;
  GemCollector* collector = nullptr;
};

TEST_F(SkiRunScene, AGemOfTheAskedColourIsAPointFiveSecondsASoundAndAnEffect) {
  w.Wait(3);
  SkiObject* gem = Deliver("BlueGemFree");
  EXPECT_TRUE(gem->catched);
  EXPECT_EQ("Gems: 1", TextAt("Canvas/Gems"));
  EXPECT_EQ("+5", TextAt("Canvas/Clock/Added"));
  EXPECT_EQ(1, ScoreManager::score);
  // A superset is enough because the scene may play other sounds during the 3 s before the catch.
  EXPECT_THAT(w.Texts("sound", "clip"), ::testing::IsSupersetOf({"score_up", "gem_chime"}));
  EXPECT_NE(nullptr, w.world.Find("ImageTarget/Run/Collector/BasketGlow(Clone)"));
  EXPECT_NE(nullptr, w.world.Find("GemSparkle(Clone)"));
  w.Wait(2.1f);
  EXPECT_EQ("", TextAt("Canvas/Clock/Added"));
  // Only the camera settings' line from the start of the tracker.
  EXPECT_THAT(w.Logs(), ::testing::ElementsAre("Successfully enabled continuous autofocus."));
}

TEST_F(SkiRunScene, TheFifthPointSetsOffASurpriseInFrontOfTheCamera) {
  for (int i = 0; i < 4; ++i) Deliver("BlueGem");
  EXPECT_EQ(nullptr, w.world.Find("Flash(Clone)"));
  Deliver("BlueGem");
  EXPECT_NE(nullptr, w.world.Find("Flash(Clone)"));
  w.Wait(0.6f);
  // Either effect will do: the test does not fix which of the two surprises is drawn.
  bool surprise = w.world.Find("Confetti(Clone)") || w.world.Find("SnowflakeBurst(Clone)");
  EXPECT_TRUE(surprise);
}

TEST_F(SkiRunScene, TenBlueGemsMoveTheGameOnToYellow) {
  EXPECT_FALSE(Deliver("YellowGem")->catched);
  Deliver("Snowball");  // knocked away by the basket's trigger, but not counted
  EXPECT_EQ("Gems: 0", TextAt("Canvas/Gems"));
  EXPECT_THAT(collector->counters, ::testing::ElementsAre(0, 0, 0, 0));
  // Alternates the two kinds, five of each, so both have to count towards the same ten. Each one
  // is asserted, as a single refused gem would leave the stage unfinished and make the checks
  // below misleading.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(Deliver(i % 2 ? "BlueGem" : "BlueGemFree")->catched);
  EXPECT_EQ("textures/gem_status_completed.png", SpriteAt("Canvas/Stages/Blue"));
  EXPECT_EQ("textures/gem_status_current.png", SpriteAt("Canvas/Stages/Yellow"));
  EXPECT_EQ(nullptr, w.world.Find("ImageTarget/Run/Collector/Targets/Blue"));
  EXPECT_NE(nullptr, w.world.Find("ImageTarget/Run/Collector/Targets/Yellow"));
  ExpectVec({1.2f, 1.2f, 1.2f}, collector->transform().localScale);
  EXPECT_TRUE(Deliver("YellowGem")->catched);
}

TEST_F(SkiRunScene, EverySpawnerHasAGemOrObjectToSendAndAPlaceToSendIt) {
  auto spawners = w.world.FindObjectsOfType<SkiObjectSpawner>();
  ASSERT_EQ(10u, spawners.size());
  std::set<std::string> colours;
  for (auto* s : spawners) {
    ASSERT_NE(nullptr, s->templateObject.get()) << s->gameObject().Path();
    ASSERT_NE(nullptr, s->targetPoint.get()) << s->gameObject().Path();
    auto* ski = s->templateObject->GetComponent<SkiObject>();
    ASSERT_NE(nullptr, ski);
    // The key joins the kind of path and the colour's number, so two kinds times four colours give
    // the 8 entries expected below. Spawners that repeat a pair, or that send uncoloured objects,
    // add nothing to the set.
    if (ski->colored) colours.insert(std::string(ski->freePath ? "free " : "homing ") +
                                     std::to_string(static_cast<int>(ski->color)));
    ASSERT_NE(nullptr, s->templateObject->GetComponent<Rigidbody>()) << "a body, so the basket's trigger sees it";
  }
  EXPECT_EQ(8u, colours.size()) << "each colour in both kinds";
}

}  // namespace
}  // namespace gemar::testing
