// The small arcade set-ups: ball colours and spawn steps, the basket's glide
// and the fairy, pushes along the view, bubbles popping once, arrows and the
// heart's spin, the rotator, and the meteors' intervals, pushes and strikes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "games/arcade/arrows.h"
#include "games/arcade/basket.h"
#include "games/arcade/bubbles.h"
#include "games/arcade/meteors.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "tests/support/expect_vec.h"
#include "tests/water/water_world.h"

namespace gemar::testing {
namespace {

// Exercises several small components, partly in their shipped scenes and partly on objects built
// by hand. Contacts are passed straight to OnTriggerEnter, and simulated time is then run on to
// just past the moment at which the result is due. Where a scene has a spawner that would get in
// the way, it is switched off first. The tables of cases either build a fresh world for each row
// or carry one world on from row to row, and in the second kind the order of the rows matters.
TEST(BallSpawner, EveryThirdSpawnedBallGetsARandomOpaqueColour) {
  WaterWorld w;
  ASSERT_TRUE(w.Load("Scenes/Arcade/Basket"));
  w.Step();
  auto* spawner = w.world.FindObjectOfType<BallSpawner>();
  Color own{0.3f, 0.6f, 1, 1};
  for (int i = 1; i <= 6; ++i) {
    spawner->Spawn();
    // Holds in both directions: balls 3 and 6 differ from the spawner's own colour, and balls 1,
    // 2, 4 and 5 have it, so the colour has to return after each random one.
    EXPECT_EQ(i % 3 == 0, spawner->ballColor != own) << i;
    EXPECT_FLOAT_EQ(1, spawner->ballColor.a);
  }
  // The spawn interval from the 10th ball made this way on.
  struct Step {
    int counter, delay;
  } steps[] = {{9, 5}, {10, 4}, {15, 4}, {20, 3}, {30, 2}, {31, 2}};
  for (auto s : steps) {
    // Setting the count by hand saves spawning thirty balls. The delay drops at 10, 20 and 30 and
    // holds in between, as the rows for 15 and 31 show; the frame below gives the spawner the
    // chance to work it out.
    spawner->counter = s.counter;
    w.Step();
    EXPECT_EQ(s.delay, spawner->spawnDelay) << s.counter;
  }
}

TEST(BallSpawner, DisablingStopsItAndEnablingStartsAfterAFrame) {
  WaterWorld w;
  ASSERT_TRUE(w.Load("Scenes/Arcade/Basket"));
  w.Step(2);
  auto* spawner = w.world.FindObjectOfType<BallSpawner>();
  int made = w.LiveNamed("Ball(Clone)");
  EXPECT_GE(made, 1) << "one a frame after it was enabled";
  spawner->SetEnabled(false);
  w.Wait(12);
  EXPECT_EQ(made, w.LiveNamed("Ball(Clone)")) << "none while disabled";
  spawner->SetEnabled(true);
  EXPECT_EQ(made, w.LiveNamed("Ball(Clone)"));
  w.Step();
  EXPECT_EQ(made + 1, w.LiveNamed("Ball(Clone)")) << "the frame after";
}

TEST(Basket, ABallGlidesInAndStaysStillAndTheFairyLeansEveryThirdBall) {
  WaterWorld w;
  ASSERT_TRUE(w.Load("Scenes/Arcade/Basket"));
  w.Step();
  // From here on the test makes the balls itself; more from the spawner could reach the basket and
  // upset the count of three.
  w.world.Find("Spawner")->SetActive(false);
  auto* basket = w.world.FindObjectOfType<Basket>();
  GameObject* fairy = w.world.Find("ImageTarget/Basket/Fairy");
  // The rows build on one another, since made is not reset: going from 4 to 6 adds two balls. The
  // fairy's lean changes at each third ball and holds in between, and 335 degrees is a lean of 25
  // to the other side (360 - 25).
  struct Lean {
    int balls;
    Vec3 euler;
  } leans[] = {{1, {0, 0, 0}}, {3, {25, 25, 0}}, {4, {25, 25, 0}}, {6, {25, 335, 0}}, {9, {25, 25, 0}}};
  int made = 0;
  for (auto lean : leans) {
    while (made < lean.balls) {
      GameObject* b = w.world.Instantiate(*w.Template("Ball"), Vec3(0.1f, 0, 0.3f), math::Identity());
      w.Step();
      basket->OnTriggerEnter(*b->GetComponent<Collider>());
      EXPECT_FALSE(b->GetComponent<Collider>()->enabled());
      w.Wait(0.25f);
      EXPECT_EQ(nullptr, b->transform().parent()) << "still gliding";
      w.Wait(0.3f);
      EXPECT_EQ(&basket->transform(), b->transform().parent()) << "in the basket after about 0.5 s";
      auto* body = b->GetComponent<Rigidbody>();
      EXPECT_TRUE(body->isKinematic);
      // Taken relative to the basket, now the parent, so the check concerns the ball's place
      // inside it, whatever the basket does.
      Vec3 at = b->transform().localPosition;
      w.Wait(2.5f);
      ExpectVec(at, b->transform().localPosition, "nothing pushes it out again");
      ++made;
    }
    w.Step();
    ExpectVec(lean.euler, fairy->transform().localEulerAngles(), std::to_string(lean.balls).c_str(), 1e-2f);
  }
}

TEST(Bubble, PopsOnceAfterGrowingToFullSize) {
  // At scale 1 or more there is nothing to grow, so the pop comes a frame after the touch. The
  // bubble of scale 0.2 first needs 0.2 s to grow, which makes about 0.217 s.
  struct Case {
    float scale;
    float popsAfter;  // seconds after the touch
  } cases[] = {{1, 1.0f / 60}, {1.5f, 1.0f / 60}, {0.2f, 0.2f + 1.0f / 60}};
  for (auto c : cases) {
    SCOPED_TRACE(c.scale);
    WaterWorld w;
    ASSERT_TRUE(w.Load("Scenes/Arcade/Bubbles"));
    w.Step();
    w.world.Find("Bubbles")->SetActive(false);
    GameObject* o = w.world.Instantiate(*w.Template("Bubble"), Vec3(0, 0, 1), math::Identity());
    o->transform().localScale = Vec3(c.scale);
    auto* bubble = o->GetComponent<Bubble>();
    bubble->lifeTime = 10;
    w.Step();
    Handle<GameObject> alive(o);
    bubble->OnTriggerEnter(w.Toucher("Wand"));
    bubble->OnTriggerEnter(w.Toucher("Wand"));  // a second touch starts nothing more
    w.Wait(c.popsAfter + 0.03f);
    EXPECT_FALSE(alive) << "popped";
    EXPECT_EQ(1, w.LiveNamed("PopSound(Clone)"));
    EXPECT_EQ(1, w.LiveNamed("PopSpray(Clone)"));
  }
}

TEST(Arrow, ReversesTheHeartUnlessItHitsTheBounds) {
  // The new world for each row starts the heart at 45 again. Only the name Bounds leaves the spin
  // alone; Cloud shows that the arrow need not hit the heart itself to reverse it.
  struct Case {
    const char* hit;
    float spin;
  } cases[] = {{"Bounds", 45}, {"Heart", -45}, {"Cloud", -45}};
  for (auto c : cases) {
    SCOPED_TRACE(c.hit);
    WaterWorld w;
    ASSERT_TRUE(w.Load("Scenes/Arcade/Arrows"));
    w.Step();
    w.world.Find("ImageTarget/Bow")->SendMessage("Spawn");
    w.Step();
    auto* arrow = w.world.FindObjectOfType<Arrow>();
    ASSERT_NE(nullptr, arrow);
    ExpectVec({0, 1.0f / 3, 0}, arrow->gameObject().GetComponent<Rigidbody>()->velocity, "up, impulse 1 on mass 3", 1e-3f);
    Handle<GameObject> obj(&arrow->gameObject());
    arrow->OnTriggerEnter(w.Toucher(c.hit));
    EXPECT_FLOAT_EQ(c.spin, w.world.FindObjectOfType<Rotate_the_object>()->Rotation_Z);
    EXPECT_FALSE(arrow->gameObject().GetComponent<Collider>()->enabled());
    w.Wait(1.05f);
    EXPECT_FALSE(obj);
  }
}

TEST(Rotate_the_object, TurnsAtTwiceItsRatesInItsAxesOrAboutTheCentre) {
  WaterWorld w;
  GameObject* o = w.Make("Spinner");
  auto* r = w.Add<Rotate_the_object>(o);
  r->Rotation_Y = 45;  // 90 degrees a second
  // 30 frames are half a second, and at twice the rate of 45 that gives 45 degrees.
  w.Step(30);
  ExpectVec({0, 45, 0}, o->transform().eulerAngles(), "half a second", 1e-2f);
  GameObject* centre = w.Make("Centre");
  centre->transform().SetPosition({1, 0, 0});
  r->rotationCenter = centre;
  r->Rotation_X = 45;
  // The offset from the centre is {1, 0, 0}. A quarter turn about the up axis takes it to {0, 0,
  // -1}, and adding the centre gives {1, 0, -1}.
  o->transform().SetPosition({2, 0, 0});
  w.Step(60);
  ExpectVec({1, 0, -1}, o->transform().position(), "a quarter turn about the centre's up in 1 s", 1e-3f);
}

TEST(MeteorSpawner, IntervalsAndPushesTakeOnlyTheirTwoValues) {
  WaterWorld w;
  GameObject* model = w.Make("Meteor");
  w.Add<Rigidbody>(model)->useGravity = false;
  model->SetActive(false);
  GameObject* sky = w.Make("Sky");
  auto* s = w.Add<MeteorSpawner>(sky);
  s->objectToSpawn = model;
  s->waitTimeStart = 2;
  s->randomTimeMuliplyer = 0.5f;
  s->forseOnSpawnStart = 100;
  s->randomMultiplyer = 0.2f;
  s->spawnWhight = 1;
  s->spawnHight = 0.5f;
  s->spawnDepth = 2;
  std::set<float> waits, pushes;
  // 40 s hold about twenty waits even if each lasts the full 2 s, enough for both values to turn
  // up. They are the start value and the start value less its random share: 2 and 1 for the wait,
  // 100 and 80 for the push.
  for (int i = 0; i < 40 * 60; ++i) {
    w.Step();
    waits.insert(s->waitTimeCurrent);
    // Leaves out the 0 that stands there until a push has been set, which would otherwise be a
    // third value in the set.
    if (s->forseOnSpawnCurrent != 0) pushes.insert(s->forseOnSpawnCurrent);
    Vec3 p = s->currentSpawnPoint;
    EXPECT_TRUE(std::abs(p.x) <= 1 && std::abs(p.y) <= 0.5f && std::abs(p.z) <= 2);
  }
  EXPECT_EQ((std::set<float>{1, 2}), waits);
  EXPECT_EQ((std::set<float>{80, 100}), pushes);
  s->isSpawning = false;
  int copies = w.LiveNamed("Meteor(Clone)");
  w.Wait(2.1f);  // the wait under way still ends in a meteor
  EXPECT_LE(w.LiveNamed("Meteor(Clone)"), copies + 1);
  copies = w.LiveNamed("Meteor(Clone)");
  w.Wait(5);
  EXPECT_EQ(copies, w.LiveNamed("Meteor(Clone)")) << "the routine ended at its next check";
}

TEST(MeteorObject, FreezesAndLeavesOneMarkExceptOnTheCameraTargetOrPlayer) {
  WaterWorld w;
  GameObject* crater = w.Make("Crater");
  crater->SetActive(false);
  GameObject* m = w.Make("Meteor");
  auto* body = w.Add<Rigidbody>(m);
  body->useGravity = false;
  auto* sound = w.Add<AudioSource>(m);
  sound->clip = std::make_shared<AudioClip>(AudioClip{"whistle", "audio/whistle.wav", 1.2f});
  sound->loop = true;
  auto* meteor = w.Add<MeteorObject>(m);
  meteor->speed = 1;
  meteor->spawnObject = crater;
  meteor->targetSound = sound;
  meteor->pitchStart = 0.8f;
  meteor->pitchMultiplyer = 2;
  w.Step();
  EXPECT_FLOAT_EQ(0.8f, sound->pitch) << "at rest, the pitch at rest";
  body->velocity = {0, -1, 0};
  w.Step();
  // The pitch rises with the square of the speed: at speed 1 it is about 0.8 + 2 * 1 = 2.8.
  EXPECT_NEAR(0.8f + 2 * glm::dot(body->velocity, body->velocity), sound->pitch, 0.2f);
  ExpectVec(glm::normalize(body->velocity), m->transform().forward(), "points where it flies", 1e-2f);
  // The two ignored contacts have to come first, while the meteor is still in flight; after a real
  // hit they could no longer show that they are passed over.
  meteor->OnTriggerEnter(w.Toucher("Astronaut", "Player"));
  meteor->OnTriggerEnter(w.Toucher("Camera", "CameraTarget"));
  EXPECT_FALSE(meteor->wasHit);
  meteor->OnTriggerEnter(w.Toucher("Ground"));
  meteor->OnTriggerEnter(w.Toucher("Rock"));
  EXPECT_TRUE(meteor->wasHit);
  EXPECT_TRUE(body->isKinematic);
  ExpectVec({0, 0, 0}, body->velocity);
  EXPECT_EQ(1, w.LiveNamed("Crater(Clone)")) << "one mark";
  EXPECT_FALSE(sound->isPlaying());
}

}  // namespace
}  // namespace gemar::testing
