// Monarchs that land: a flock butterfly's glide, rest and take-off; the
// landing page's count, spawns and rainbow; a monarch landing without a
// manager or touched by two places at once; the monarch that flies away and
// the one that glides home; the feeding page's meals and hits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/ar/image_target.h"
#include "platform/render/particle_system.h"
#include "story/monarch_manager.h"
#include "story/monarch_sky.h"
#include "tests/story/story_world.h"
#include "tests/support/expect_vec.h"

namespace gemar::testing {
namespace {

// Each test sets a monarch going in a world of its own, runs game time forward in frames of 1/60 s
// and checks shortly before and after a change is due. Some tests build their objects in code on
// StoryWorld's bare stage; LandingRig loads the app's landing page, and SkyRig puts the feeding
// behaviour on a StoryWorld. Contacts are made by calling OnTriggerEnter directly instead of
// moving objects together. Waits add up within a test, so changing one shifts the checks after it.
TEST(MonarchFlock, LandsOnAMovingPointFollowsItForTwoSecondsAndIsGoneAfterNine) {
  StoryWorld w;
  GlobalFlock* f = w.MakeFlock({"Red"}, 1, true);
  w.Step(2);
  MonarchFlock* m = StoryWorld::Agent(f->allButterfly[0]);
  // A handle reads false once its object is destroyed, which a raw pointer cannot show, so the
  // last checks use this and not m.
  Handle<GameObject> butterfly = &m->gameObject();
  GameObject* point = w.Make("Point");
  point->transform().SetPosition({1, 1, 1});
  m->landingPoint = point;
  m->Land();
  auto* animator = butterfly->GetComponent<Animator>();
  EXPECT_FALSE(animator->GetBool("fly"));
  EXPECT_TRUE(animator->GetBool("landing"));
  w.Wait(1.05f);
  ExpectVec({1, 1, 1}, butterfly->transform().position(), "arrived after 1 s");
  point->transform().SetPosition({2, 1, 1});
  w.Step();
  ExpectVec({2, 1, 1}, butterfly->transform().position(), "follows the point until 2 s");
  w.Wait(1.1f);
  // Moved about 2.17 s after Land (1.05 + one frame + 1.1), when the following is over, so the
  // butterfly must stay behind at 2, 1, 1.
  point->transform().SetPosition({5, 5, 5});
  w.Wait(1);
  ExpectVec({2, 1, 1}, butterfly->transform().position(), "then stays, the flock rules off");
  w.Wait(1.2f);
  EXPECT_TRUE(animator->GetBool("fly")) << "taken off after 4 s";
  // Reaches about 8.87 s after Land, just short of the end; the next half second passes 9 s.
  w.Wait(4.5f);
  EXPECT_TRUE(butterfly);
  w.Wait(0.5f);
  EXPECT_FALSE(butterfly) << "gone about 9 s after Land";
  EXPECT_FALSE(f->allButterfly[0]) << "its entry reads empty";
}

// The landing page of the app, its monarchs touched by its flowers in code.
struct LandingRig {
  TestWorld w;
  MonarchManager* manager = nullptr;
  // The checks are EXPECT because gtest's ASSERT macros cannot be used in a constructor: a failed
  // load is reported, but construction goes on.
  LandingRig() {
    EXPECT_TRUE(w.Load("Scenes/Monarch/01 - Landing"));
    w.Step();
    manager = w.world.FindObjectOfType<MonarchManager>();
  }
  std::string Count() { return manager->landCounter->text; }
  // The monarch still waiting to land, told by its parent: none, or the manager. A landed one
  // hangs under its flower and is passed over, so nullptr means that none is waiting.
  GameObject* Monarch() {
    for (auto* fly : w.world.FindObjectsOfType<MonarchFly>())
      if (!fly->gameObject().transform().parent() ||
          fly->gameObject().transform().parent() == &manager->transform())
        return &fly->gameObject();
    return nullptr;
  }
  // Call this only while flower i still has its collider: a landing removes it, and the result is
  // dereferenced unchecked. Checks made after a landing therefore look the component up
  // themselves.
  Collider& Flower(int i) { return *w.world.Find("ImageTarget/Flower" + std::to_string(i))->GetComponent<Collider>(); }
};

TEST(MonarchManager, CountsThreeLandingsThenPlaysTheRainbowAndMovesOn) {
  LandingRig r;
  EXPECT_EQ("0", r.Count());
  // With the next wait this brackets the first spawn: nothing at 2.9 s, a monarch at 3.1 s.
  r.w.Wait(2.9f);
  EXPECT_EQ(nullptr, r.Monarch());
  r.w.Wait(0.2f);
  GameObject* first = r.Monarch();
  ASSERT_NE(nullptr, first);
  ExpectVec({0, 0, 2}, first->transform().position(), "2 units (20 cm) before the camera");
  for (int i = 1; i <= 3; ++i) {
    GameObject* m = r.Monarch();
    ASSERT_NE(nullptr, m) << i;
    m->GetComponent<MonarchFly>()->OnTriggerEnter(r.Flower(i));
    r.w.Wait(6.1f);
    EXPECT_EQ(std::to_string(i), r.Count());
    // The position is local to the flower, so it holds wherever the marker stands.
    ExpectVec({0, 0.7f, 0}, m->transform().localPosition, 0.02f, "settled on its flower");
    EXPECT_FALSE(r.w.world.Find("ImageTarget/Flower" + std::to_string(i))->GetComponent<Collider>())
        << "the place takes no more monarchs";
    // The next monarch needs 3 more seconds to appear; after the third landing none is due, and
    // the rainbow is checked at once.
    if (i < 3) r.w.Wait(3);
  }
  EXPECT_TRUE(r.w.world.Find("Rainbow/Arc")->GetComponent<ParticleSystem>()->isPlaying());
  // The page is still up 10.1 s after the third touch (6.1 + 4) and has changed by 11.2 s.
  r.w.Wait(4);
  EXPECT_EQ(nullptr, r.Monarch()) << "no fourth monarch";
  EXPECT_EQ("01 - Landing", r.w.ActiveScene());
  r.w.Wait(1.1f);
  EXPECT_EQ("02 - Feeding", r.w.ActiveScene());
}

// The story's AR scenes count in whole units, ten to the metre: the AR
// Camera's scale of 10 turns the tracker's pose in metres into units.
TEST(MonarchStoryScale, TheARCameraScalesTheTrackersPoseTenUnitsToTheMetre) {
  LandingRig r;
  r.w.Marker(TrackingStatus::Tracked, "ImageTarget", true, {0.05f, -0.02f, 0.4f});
  ExpectVec({0.5f, -0.2f, 4}, r.w.world.Find("ImageTarget")->transform().position(), "40 cm is 4 units");
  r.w.Wait(3.1f);
  Vec3 monarch = r.Monarch()->transform().position();
  // Dividing by the ten units to the metre gives 2 / 10 = 0.2 m, so the spawn distance and the
  // tracker's pose share one scale.
  EXPECT_NEAR(0.2f, monarch.z / 10, 1e-5f) << "the monarch 20 cm before the camera";
}

TEST(MonarchFly, TwoPlacesTouchingInOneStepLandItOnce) {
  LandingRig r;
  r.w.Wait(3.1f);
  GameObject* m = r.Monarch();
  ASSERT_NE(nullptr, m);
  auto* fly = m->GetComponent<MonarchFly>();
  fly->OnTriggerEnter(r.Flower(1));
  fly->OnTriggerEnter(r.Flower(2));  // its own volume is still there until the frame ends
  r.w.Wait(6.1f);
  EXPECT_EQ("1", r.Count());
  EXPECT_EQ(r.w.world.Find("ImageTarget/Flower1"), &m->transform().parent()->gameObject());
  EXPECT_TRUE(r.w.world.Find("ImageTarget/Flower2")->GetComponent<Collider>()) << "the second place is free";
  r.w.Wait(3.1f);
  // One of the monarchs found is the landed one, so 2 - 1 = 1 is waiting; a second landing that
  // also called for a successor would make it 2. The cast comes before the subtraction so that an
  // empty result gives -1 and does not wrap.
  EXPECT_EQ(1, static_cast<int>(r.w.world.FindObjectsOfType<MonarchFly>().size()) - 1) << "one next monarch";
}

TEST(MonarchFly, LandingWithoutAManagerSkipsOnlyTheCallForTheNext) {
  StoryWorld w;
  GameObject* place = w.Make("Place");
  auto* box = w.Add<BoxCollider>(place);
  box->isTrigger = true;
  GameObject* m = w.world.Instantiate(*w.Template("Lander"), {0, 0, 0}, math::Identity());
  // Gives the copy a frame to start in before it is touched.
  w.Step();
  m->GetComponent<MonarchFly>()->OnTriggerEnter(*box);
  w.Wait(6.2f);
  EXPECT_EQ(place, &m->transform().parent()->gameObject());
  EXPECT_FALSE(place->GetComponent<Collider>());
  EXPECT_EQ(1, w.LogsContaining("MonarchManager is not in this scene"));
  EXPECT_TRUE(m->GetComponent<Animator>()->GetBool("Land"));
}

TEST(MonarchFly, WithADestinationItTakesOffAndIsGoneAfterElevenSeconds) {
  StoryWorld w;
  GameObject* away = w.Make("Away");
  // A quarter turn about y points the destination's forward along +x, so the flight shows up in
  // position().x.
  away->transform().SetRotation(math::Euler({0, 90, 0}));
  // The copy starts under a parent so that the detaching can be seen.
  GameObject* holder = w.Make("Holder");
  GameObject* m = w.world.Instantiate(*w.Template("Lander"), &holder->transform());
  auto* fly = m->GetComponent<MonarchFly>();
  fly->destinationPoint = away;
  fly->destinationDelay = 0;
  Handle<GameObject> alive = m;
  w.Step(2);
  EXPECT_EQ(nullptr, m->transform().parent()) << "detached at once";
  EXPECT_TRUE(m->GetComponent<Animator>()->GetBool("takeoff"));
  w.Wait(2);
  EXPECT_GT(m->transform().position().x, 0.5f) << "flying along the destination's forward";
  // About 10.83 s have passed after this wait (two frames + 2 + 8.8), and 11.23 s after the next.
  w.Wait(8.8f);
  EXPECT_TRUE(alive);
  w.Wait(0.4f);
  EXPECT_FALSE(alive);
}

TEST(LandOnTarget, GlidesOntoTheTargetInFiveSecondsThenLands) {
  StoryWorld w;
  // Monarch and target share this parent, so their local positions can be compared directly.
  GameObject* parent = w.Make("Marker");
  GameObject* target = w.Make("Home", parent);
  target->transform().localPosition = {1, 2, 3};
  GameObject* m = w.Make("Monarch", parent);
  w.Add<Animator>(m);
  auto* glide = w.Add<LandOnTarget>(m);
  glide->target = target;
  glide->delay = 1;
  // One second of delay and 2.5 s of the five-second glide: half of 1, 2, 3 is 0.5, 1, 1.5. In z
  // the glide averages 3 / 5 = 0.6 units a second, or 0.01 a frame, so the tolerance of 0.03
  // allows about three frames.
  w.Wait(3.5f);
  ExpectVec({0.5f, 1, 1.5f}, m->transform().localPosition, 0.03f, "half way 2.5 s into the glide");
  w.Wait(3.6f);
  ExpectVec({1, 2, 3}, m->transform().localPosition, 0.01f);
}

struct SkyRig {
  StoryWorld w;
  MonarchSky* sky;
  Text* label;
  GameObject* food;
  GameObject* wasp;
  SkyRig() {
    GameObject* m = w.Make("Monarch");
    sky = w.Add<MonarchSky>(m);
    label = w.Add<Text>(w.Make("Meals"));
    // A text that is no number shows that the score label stays untouched until the first meal is
    // counted.
    label->text = "scene text";
    sky->scoreText = label;
    food = w.Make("Nectar");
    w.Add<SphereCollider>(food);
    wasp = w.Make("Wasp");
    wasp->tag = "Enemy";
    w.Add<SphereCollider>(wasp);
    w.Step();
  }
  // The object needs a collider, since ColliderOf dereferences it. No time passes here, so several
  // touches can fall between two frames.
  void Touch(GameObject* o) { sky->OnTriggerEnter(StoryWorld::ColliderOf(*o)); }
};

TEST(MonarchSky, TheFortyFirstMealMovesTheStoryOn) {
  SkyRig r;
  r.Touch(r.food);
  EXPECT_EQ("scene text", r.label->text) << "a meal counts 1 s after the contact";
  r.w.Wait(1.05f);
  EXPECT_EQ("1", r.label->text);
  // Starting at 1 makes 39 contacts, which with the first meal gives 40.
  for (int i = 1; i < 40; ++i) r.Touch(r.food);  // quick contacts are all counted
  r.w.Wait(1.05f);
  EXPECT_EQ("40", r.label->text);
  // Leaves frames for a scene change to happen, so that still being on Flock means none was asked
  // for.
  r.w.Step(2);
  EXPECT_EQ("Flock", r.w.ActiveScene()) << "40 meals do not";
  r.Touch(r.food);
  r.w.Wait(1.05f);
  r.w.Step();
  EXPECT_EQ("After", r.w.ActiveScene());
}

TEST(MonarchSky, TheThirdHitEndsThePageHalfASecondLaterWhileEating) {
  SkyRig r;
  r.Touch(r.wasp);
  r.Touch(r.wasp);
  r.w.Wait(1);
  // The limit counts down: 1 is left after two hits and 0 after the third. The third is read with
  // no wait in between, so a hit counts at once, unlike a meal.
  EXPECT_EQ(1, r.sky->negativeHitLimit);
  // This meal would count after 1 s, but the page ends about 0.5 s after the next hit, while the
  // meal is still pending.
  r.Touch(r.food);
  r.Touch(r.wasp);
  EXPECT_EQ(0, r.sky->negativeHitLimit);
  r.w.Wait(0.45f);
  EXPECT_EQ("Flock", r.w.ActiveScene());
  r.w.Wait(0.1f);
  r.w.Step();
  EXPECT_EQ("After", r.w.ActiveScene());
}

}  // namespace
}  // namespace gemar::testing
