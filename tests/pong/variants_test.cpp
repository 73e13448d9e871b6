// The Pong variants: the hit-area ball that turns round at each contact and
// counts hits on the arcade Score, the fairy ball caught for a point and 5 s
// on the clock, and the plane that fills the camera's view.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "games/scoring/score.h"
#include "games/pong/ball_fairy.h"
#include "games/pong/hit_area.h"
#include "games/pong/plane_fill_screen.h"
#include "games/pong/pong_object.h"
#include "games/scoring/timer.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "tests/pong/pong_world.h"

namespace gemar::testing {
namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;

// A trigger volume that the physics leaves alone: the tests call the contact
// handlers themselves.
template <class C>
C* Quiet(C* volume) {
  // The collider is handed back, so a call to Quiet can wrap w.Add in place. Left enabled, the
  // volume could report contacts during a frame and add hits of its own to the ones a test makes.
  volume->isTrigger = true;
  volume->SetEnabled(false);
  return volume;
}

// Each component of `v` within lo…hi.
void ExpectWithin(Vec3 v, float lo, float hi, const char* what) {
  for (int a = 0; a < 3; ++a) {
    EXPECT_GE(v[a], lo - 1e-5f) << what << " axis " << a;
    EXPECT_LE(v[a], hi + 1e-5f) << what << " axis " << a;
  }
}

// Plain pointers to objects that live in the PongWorld given to Make, so that world must outlive
// the rig.
struct HitRig {
  GameObject* area = nullptr;
  HitArea* hitArea = nullptr;
  Score* score = nullptr;
  Text* scoreText = nullptr;
  GameObject* ballObject = nullptr;
  PongObject* ball = nullptr;
  Rigidbody* body = nullptr;

  // The rig's camera turned by `cameraYaw`; the hit area 0.4 ahead of it.
  static HitRig Make(PongWorld& w, float cameraYaw = 0) {
    HitRig r;
    // Find's result is used unchecked, so the world must have been opened, with its camera in
    // place, before Make is called.
    Transform& camera = w.world.Find("AR Camera")->transform();
    camera.SetLocalEulerAngles({0, cameraYaw, 0});
    r.scoreText = w.Add<Text>(w.Make("Hits"));
    r.score = w.Add<Score>(w.Make("Counter"));
    r.score->scorePrefix = "Hits";
    r.score->scoreText = r.scoreText;
    r.area = w.Make("ImageTargetHitArea");
    // The camera's position is not added, so 0.4 ahead holds for a camera at the origin. A yaw of
    // 40 gives forward (0.643, 0, 0.766) and puts the area at about (0.257, -0.05, 0.306).
    r.area->transform().SetPosition(camera.forward() * 0.4f + Vec3(0, -0.05f, 0));
    Quiet(w.Add<BoxCollider>(r.area));
    r.hitArea = w.Add<HitArea>(r.area);
    r.hitArea->score = r.score;
    r.hitArea->hitEffect = w.Template("Spark");
    r.ballObject = w.Make("Hit Ball");
    Quiet(w.Add<SphereCollider>(r.ballObject));
    r.body = w.Add<Rigidbody>(r.ballObject);
    // Without gravity the body's velocity comes from the ball's pushes alone and can be compared
    // exactly.
    r.body->useGravity = false;
    // A mass other than 1 makes the division by mass show: one push gives this ball
    // PongObject::speed / 0.5, twice the constant.
    r.body->mass = 0.5f;
    r.ball = w.Add<PongObject>(r.ballObject);
    // This frame serves the ball: the tests expect it to be flying, with one hit counted, as soon
    // as Make returns.
    w.Step();
    return r;
  }
};

// The parameter is the camera's yaw in degrees.
class HitBall : public ::testing::TestWithParam<float> {};

TEST_P(HitBall, FliesAwayThenAlternatesBetweenTheCameraAndAwayFromIt) {
  PongWorld w;
  w.Open();
  HitRig r = HitRig::Make(w, GetParam());
  Camera* camera = Camera::main(w.world);
  Vec3 forward = camera->transform().forward();
  float speed = PongObject::speed / r.body->mass;

  // The serve counts as hit 1 and goes away from the camera. From there the count tells the
  // direction: hit 2 comes back, hit 3 goes away again.
  EXPECT_EQ(r.ball->hits, 1);
  EXPECT_EQ(r.ball->imageTargetRoot.get(), r.area);
  // The spread is added on each axis between 0 and kSpread, never below, so the direction is not a
  // unit vector. That is why the facing below is compared with its normalized form while the
  // velocity uses it as it is.
  ExpectWithin(r.ball->direction - forward, 0, PongObject::kSpread, "serve offset");
  EXPECT_TRUE(math::Approximately(r.body->velocity, r.ball->direction * speed));
  EXPECT_TRUE(math::Approximately(r.ballObject->transform().forward(), glm::normalize(r.ball->direction)));

  // A contact with something named like the ball itself changes nothing.
  GameObject* twin = w.Make("Hit Ball");
  Collider* twinVolume = Quiet(w.Add<SphereCollider>(twin));
  r.ball->OnTriggerEnter(*twinVolume);
  EXPECT_EQ(r.ball->hits, 1);

  // The way back is measured from the hit area's position to the camera, not from the ball. It has
  // no spread, so it can be compared directly.
  r.ball->OnTriggerEnter(*r.area->GetComponent<Collider>());
  EXPECT_EQ(r.ball->hits, 2);
  Vec3 toCamera = glm::normalize(camera->transform().position() - r.area->transform().position());
  EXPECT_TRUE(math::Approximately(r.ball->direction, toCamera));
  // With mass 0.5 this is 4 * PongObject::speed. Had the serve's velocity been kept, it would show
  // up here as a remainder along the old direction.
  EXPECT_TRUE(math::Approximately(r.body->velocity, toCamera * 2.0f * speed)) << "stopped, then two pushes";

  // The twin is ignored on the way back too: of the two contacts here only the second counts, so
  // hits goes from 2 to 3.
  r.ball->OnTriggerEnter(*twinVolume);
  // The ball turns at an object other than its image target as well, as long as the name differs
  // from its own.
  GameObject* near = w.Make("Camera Hit Area");
  r.ball->OnTriggerEnter(*Quiet(w.Add<BoxCollider>(near)));
  EXPECT_EQ(r.ball->hits, 3);
  ExpectWithin(r.ball->direction - forward, 0, PongObject::kSpread, "away offset");
  EXPECT_TRUE(math::Approximately(r.body->velocity, r.ball->direction * 2.0f * speed));
  // The two turns are logged; the serve and the two contacts with the twin are not.
  EXPECT_THAT(w.Logs(), SizeIs(2)) << "one line per turn";
}

// At yaw 0 the camera looks along +z, where a fixed world axis would pass as well. At 40 the
// directions must really come from the camera.
INSTANTIATE_TEST_SUITE_P(PongObject, HitBall, ::testing::Values(0.0f, 40.0f));

// The parameter is the hit area's spawnEffect switch.
class Hits : public ::testing::TestWithParam<bool> {};

TEST_P(Hits, CountOnTheScoreAndLeaveAnEffectWhereTheBallWasWhenAsked) {
  bool spawnEffect = GetParam();
  PongWorld w;
  w.Open();
  HitRig r = HitRig::Make(w);
  r.hitArea->spawnEffect = spawnEffect;
  // The ball is moved off the area's own place, (0, -0.05, 0.4), so that an effect left at the
  // area instead of the ball would be noticed.
  r.ballObject->transform().SetPosition({0.01f, -0.04f, 0.38f});
  r.hitArea->OnTriggerEnter(*r.ballObject->GetComponent<Collider>());
  // A second contact straight after the first counts again: there is no pause between hits and no
  // need for the ball to leave first.
  r.hitArea->OnTriggerEnter(*r.ballObject->GetComponent<Collider>());
  EXPECT_EQ(r.score->value, 2);
  // The text is the prefix set by the rig, then a colon and the value. It is already up to date
  // here, with no frame run since the contacts.
  EXPECT_EQ(r.scoreText->text, "Hits: 2");
  auto effects = w.Named("Spark(Clone)");
  ASSERT_EQ(effects.size(), spawnEffect ? 2u : 0u);
  for (GameObject* e : effects) {
    EXPECT_TRUE(math::Approximately(e->transform().position(), Vec3(0.01f, -0.04f, 0.38f)));
    // The effect looks along world forward, whatever way the ball was facing when it hit.
    EXPECT_TRUE(math::Approximately(e->transform().forward(), math::Forward()));
  }
}

INSTANTIATE_TEST_SUITE_P(HitArea, Hits, ::testing::Bool());

// Holds plain pointers into the world, as HitRig does. The gem is the object the ScoreManager
// recolours, and the two volumes stand for a contact that catches and one that does not.
struct FairyRig {
  Timer* timer = nullptr;
  Renderer* colored = nullptr;
  GameObject* fairyObject = nullptr;
  BallFairy* fairy = nullptr;
  Rigidbody* body = nullptr;
  Collider* catcher = nullptr;
  Collider* outOfBounds = nullptr;

  static FairyRig Make(PongWorld& w, float mass = 1) {
    FairyRig r;
    GameObject* clock = w.Make("Clock");
    w.Add<Text>(clock);
    r.timer = w.Add<Timer>(clock);
    r.timer->timer = 30;
    r.colored = w.Add<MeshRenderer>(w.Make("Gem"));
    // The ScoreManager is expected on an object named Game, which must exist once the world is
    // open.
    w.Get<ScoreManager>("Game")->objectMaterial = r.colored;
    w.Get<ScoreManager>("Game")->nextColor = {0, 0, 1, 1};
    r.fairyObject = w.Make("Fairy");
    // The turn must come before the first frame, because the throw takes its direction from the
    // fairy's forward axis. A yaw of 90 makes that +x, which tells it from a fixed +z.
    r.fairyObject->transform().SetLocalEulerAngles({0, 90, 0});
    Quiet(w.Add<SphereCollider>(r.fairyObject));
    r.body = w.Add<Rigidbody>(r.fairyObject);
    r.body->useGravity = false;
    r.body->mass = mass;
    r.fairy = w.Add<BallFairy>(r.fairyObject);
    r.fairy->effectTemplate = w.Template("Spark");
    r.fairy->negativeEffectTemplate = w.Template("Burst");
    r.catcher = Quiet(w.Add<BoxCollider>(w.Make("Catcher")));
    r.outOfBounds = Quiet(w.Add<BoxCollider>(w.Make("OutOfBounds")));
    // The fairy picks its direction and looks up its game in this frame, so the fields it fills
    // can be read after Make.
    w.Step();
    return r;
  }
};

TEST(BallFairy, IsThrownAlongItsForwardAxisWithASpreadAndFindsItsGame) {
  PongWorld w;
  w.Open();
  FairyRig r = FairyRig::Make(w, 7);
  Vec3 offset = r.fairy->direction - Vec3(1, 0, 0);  // turned to +x
  // The spread lies on the world's x and y axes. For a fairy facing +x, the x part lengthens or
  // shortens the throw, so direction.x runs from 0.7 to 1.3, while y only ever lifts it.
  EXPECT_GE(offset.x, -0.3f);
  EXPECT_LE(offset.x, 0.3f);
  EXPECT_GE(offset.y, 0.0f);
  EXPECT_LE(offset.y, 0.2f);
  EXPECT_NEAR(offset.z, 0, 1e-5f);
  // One physics step of the throw's acceleration, whatever the mass (7 here).
  w.Wait(0.1f);
  // The throw acts for a single fixed step although the wait spans several. A force would have
  // been divided by the mass and left a seventh of this velocity.
  EXPECT_TRUE(math::Approximately(r.body->velocity, r.fairy->direction * BallFairy::kThrow * w.world.time().fixedDeltaTime));
  // The rig never assigns these two fields: the fairy finds both by itself.
  EXPECT_EQ(r.fairy->scoreManager.get(), w.Get<ScoreManager>("Game"));
  EXPECT_EQ(r.fairy->timer.get(), r.timer);
}

TEST(BallFairy, FliesThroughOutOfBoundsAndIsCaughtOnceByAnythingElse) {
  PongWorld w;
  w.Open();
  FairyRig r = FairyRig::Make(w);
  r.timer->timer = 10;
  // A velocity other than zero lets the test see that the catch really stops the body and that
  // passing out of bounds does not.
  r.body->velocity = {0, 0, 1};
  // OutOfBounds is the one volume here that does not catch: the fairy stays uncaught, free to move
  // and without a point.
  r.fairy->OnTriggerEnter(*r.outOfBounds);
  EXPECT_FALSE(r.fairy->catched);
  EXPECT_EQ(ScoreManager::score, 0);
  EXPECT_FALSE(r.body->isKinematic);

  r.fairyObject->transform().SetPosition({0.1f, 0, 0.4f});
  r.fairy->OnTriggerEnter(*r.catcher);
  EXPECT_TRUE(r.fairy->catched);
  EXPECT_TRUE(r.body->isKinematic);
  EXPECT_TRUE(math::Approximately(r.body->velocity, Vec3(0)));
  EXPECT_EQ(ScoreManager::score, 1);
  // The clock goes from 10 to 15. No frame has run since it was set, so no countdown is mixed in.
  EXPECT_FLOAT_EQ(r.timer->timer, 15);
  auto effects = w.Named("Spark(Clone)");
  ASSERT_THAT(effects, SizeIs(1));
  EXPECT_TRUE(math::Approximately(effects[0]->transform().position(), Vec3(0.1f, 0, 0.4f)));

  // A caught fairy that stays in the scene counts no later contact.
  r.fairy->OnTriggerEnter(*r.catcher);
  r.fairy->OnTriggerEnter(*r.outOfBounds);
  EXPECT_EQ(ScoreManager::score, 1);
  EXPECT_FLOAT_EQ(r.timer->timer, 15);
  EXPECT_THAT(w.Named("Spark(Clone)"), SizeIs(1));
}

// The score before the catch, and whether the gem then takes nextColor.
struct ColorCase {
  int scoreBefore;
  bool recoloured;
};

class CatchColour : public ::testing::TestWithParam<ColorCase> {};

TEST_P(CatchColour, ChangesOnlyAtMultiplesOfThree) {
  PongWorld w;
  w.Open();
  FairyRig r = FairyRig::Make(w);
  // The score is static and not tied to one world, so each case writes its own starting value
  // before the catch.
  ScoreManager::score = GetParam().scoreBefore;
  r.fairy->OnTriggerEnter(*r.catcher);
  // Blue is the nextColor set by the rig, white the colour the gem's material starts with.
  Color expected = GetParam().recoloured ? Color(0, 0, 1, 1) : Color(1, 1, 1, 1);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(r.colored->material.color[i], expected[i], 1e-5f) << "score " << ScoreManager::score;
}

// The catch adds its point before the colour is decided: 2 becomes 3 and 5 becomes 6, which
// recolour, while 0 and 1 become 1 and 2, which do not. A negative score follows the same rule, -4
// becoming -3.
INSTANTIATE_TEST_SUITE_P(BallFairy, CatchColour,
                         ::testing::Values(ColorCase{0, false}, ColorCase{1, false}, ColorCase{2, true}, ColorCase{5, true},
                                           ColorCase{-4, true}));

TEST(BallFairy, AnUncaughtFairyExpiresAfterFifteenSecondsAndACaughtOneStays) {
  PongWorld w;
  w.Open();
  FairyRig caught = FairyRig::Make(w);
  GameObject* other = w.Make("Fairy 2");
  Quiet(w.Add<SphereCollider>(other));
  w.Add<Rigidbody>(other)->useGravity = false;
  BallFairy* loose = w.Add<BallFairy>(other);
  loose->negativeEffectTemplate = w.Template("Burst");
  w.Step();
  // Handles read null once their object is gone, so they can still be asked after the wait, when a
  // plain pointer could not.
  Handle<GameObject> looseKept = other, caughtKept = caught.fairyObject;
  caught.fairy->OnTriggerEnter(*caught.catcher);

  // The two waits stop on either side of 15 s: 14.8 leaves the loose fairy in place, and 15.1 in
  // total is past its time.
  w.Wait(14.8f);
  EXPECT_NE(looseKept.get(), nullptr);
  EXPECT_THAT(w.Named("Burst(Clone)"), IsEmpty());
  w.Wait(0.3f);
  EXPECT_EQ(looseKept.get(), nullptr);
  // The caught fairy carries a Burst template too and was thrown a frame earlier, so a single
  // burst shows that the catch called off its expiry.
  EXPECT_THAT(w.Named("Burst(Clone)"), SizeIs(1));
  EXPECT_NE(caughtKept.get(), nullptr) << "a caught fairy is not removed";
}

// One camera pose and lens. The angles and the field of view are in degrees, and the name becomes
// part of the test's name.
struct PlaneCase {
  const char* name;
  Vec3 position;
  Vec3 euler;
  float fieldOfView;
  float nearClip;
};

const PlaneCase kPlanes[] = {
    {"AtOriginLookingAhead", {0, 0, 0}, {0, 0, 0}, 60, 0.01f},
    {"MovedAndPitched", {1, 2, -3}, {30, 0, 0}, 45, 0.3f},
    {"TurnedSideways", {0, 0, 0}, {0, 90, 0}, 60, 0.05f},
    {"TurnedRolledAndPitched", {-0.5f, 0.2f, 0.1f}, {-20, 135, 10}, 75, 0.1f},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PlaneCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const PlaneCase& c, std::ostream* os) { *os << c.name; }

class PlaneFill : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(PlaneFill, FacesTheCameraBeyondTheNearPlaneAndCoversExactlyTheView) {
  const PlaneCase& c = GetParam();
  PongWorld w;
  w.Open();
  Camera* camera = Camera::main(w.world);
  // The camera takes its final pose and lens before the plane exists, so the plane's first frame
  // fits it to these values.
  camera->transform().localPosition = c.position;
  camera->transform().SetLocalEulerAngles(c.euler);
  camera->fieldOfView = c.fieldOfView;
  camera->nearClipPlane = c.nearClip;
  GameObject* plane = w.Make("Backdrop");
  w.Add<PlaneFillScreen>(plane);
  w.Step();

  Transform& t = plane->transform();
  Vec3 forward = camera->transform().forward();
  // The plane stands 10 units beyond the near clip plane, at 10.01 for a near clip of 0.01.
  float d = c.nearClip + 10;
  EXPECT_TRUE(math::Approximately(t.position(), c.position + forward * d));
  // The plane model is flat in x and z with its face along +y, so turning up against the view
  // makes it face the camera.
  EXPECT_TRUE(math::Approximately(t.up(), -forward));
  // The view is 2 * d * tan(fov / 2) high at distance d, and the division by 10 turns that into a
  // scale for a model 10 units wide. With 60 degrees and d = 10.01 the view is 11.56 high and h is
  // 1.156.
  float h = 2 * d * std::tan(c.fieldOfView * 0.017453292f * 0.5f) / 10;
  EXPECT_NEAR(t.localScale.x, camera->aspect() * h, 1e-4f);
  EXPECT_NEAR(t.localScale.y, 1, 1e-6f);
  EXPECT_NEAR(t.localScale.z, h, 1e-4f);
  // The corners of the 10 x 10 plane model land on the corners of the view.
  for (Vec3 corner : {Vec3(-5, 0, -5), Vec3(5, 0, -5), Vec3(-5, 0, 5), Vec3(5, 0, 5)}) {
    Vec3 v = camera->WorldToViewportPoint(t.TransformPoint(corner));
    // Viewport coordinates run from 0 to 1 across the view, so a corner must lie at 0 or 1 on both
    // axes. Taking the nearer edge leaves open which model corner lands on which view corner.
    EXPECT_NEAR(std::min(std::abs(v.x), std::abs(v.x - 1)), 0, 1e-3f) << "corner " << corner.x << "," << corner.z;
    EXPECT_NEAR(std::min(std::abs(v.y), std::abs(v.y - 1)), 0, 1e-3f) << "corner " << corner.x << "," << corner.z;
    // All four corners lie at the same depth, so the plane is square to the view and not tilted.
    EXPECT_NEAR(v.z, d, 1e-3f);
  }
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, which the names in kPlanes must keep to.
INSTANTIATE_TEST_SUITE_P(PlaneFillScreen, PlaneFill, ::testing::ValuesIn(kPlanes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gemar::testing
