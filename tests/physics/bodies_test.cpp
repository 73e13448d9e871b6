// Bodies under the fixed step: each force mode against its closed form,
// gravity on and off, kinematic bodies, and transforms moved by code.
#include <gtest/gtest.h>

#include "tests/physics/physics_rig.h"
#include "tests/support/expect_vec.h"

namespace gemar::testing {
namespace {

// Checks rigid bodies by building a small PhysicsWorld scene, writing body fields or transforms
// directly, running whole fixed steps and comparing the result with values worked out by hand. A
// case in a table gets a world of its own, so no velocity or contact carries over from the row
// before. Motion is read back from the transform and the body's velocity, while shapes and
// membership are probed with raycasts, which need no listener. The expected numbers follow from
// the step length, so velocities are changed first and positions then move by the new velocity.
constexpr float kDt = PhysicsWorld::kStep;

// One row per force mode. The two velocities tell apart the modes that change velocity inside
// AddForce from those that wait for the step.
struct ForceCase {
  const char* name;
  ForceMode mode;
  Vec3 amount;
  Vec3 velocityAtOnce;     // right after AddForce, before any step
  Vec3 velocityAfterStep;  // after one fixed step
};

TEST(RigidbodyForces, EachModeMatchesItsClosedForm) {
  // A mass other than 1 keeps the modes distinct: the impulse {4, 0, -2} must come out as {2, 0,
  // -1}, while a velocity change ignores the mass.
  constexpr float m = 2;
  const ForceCase cases[] = {
      {"impulse: J / m at once", ForceMode::Impulse, {4, 0, -2}, {2, 0, -1}, {2, 0, -1}},
      {"velocity change: dv at once", ForceMode::VelocityChange, {1, 3, 0}, {1, 3, 0}, {1, 3, 0}},
      {"force: F / m * dt over the step", ForceMode::Force, {10, 0, 5}, {0, 0, 0}, {10 / m * kDt, 0, 5 / m * kDt}},
      {"acceleration: a * dt over the step", ForceMode::Acceleration, {0, 10, 0}, {0, 0, 0}, {0, 10 * kDt, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld t;
    GameObject* o = t.Object("Ball", {0, 0, 0});
    t.Sphere(o);
    Rigidbody* b = t.Body(o);
    // Set before AddForce, because an impulse is divided by the mass at the moment of the call.
    b->mass = m;
    b->AddForce(c.amount, c.mode);
    ExpectVec(c.velocityAtOnce, b->velocity, 1e-5f, "at once");
    t.Steps(1);
    ExpectVec(c.velocityAfterStep, b->velocity, 1e-5f, "after the step");
    // Semi-implicit Euler: the step moves by the new velocity.
    ExpectVec(c.velocityAfterStep * kDt, o->transform().position(), 1e-5f, "position");
    // Force and acceleration are used up by the step.
    t.Steps(1);
    // Zeroed drag and gravity matter here too: either one would alter the velocity in the second
    // step.
    ExpectVec(c.velocityAfterStep, b->velocity, 1e-5f, "a second step adds nothing");
  }
}

TEST(RigidbodyForces, GravityOnlyWhenAskedAndAsSet) {
  struct Case {
    bool useGravity;
    Vec3 gravity;
  } cases[] = {{true, {0, -9.81f, 0}}, {false, {0, -9.81f, 0}}, {true, {1, 2, 0}}};
  for (const auto& c : cases) {
    // Gravity's x alone is enough for a unique label: the first two rows share x = 0 but differ in
    // the flag, and the third has x = 1.
    SCOPED_TRACE(::testing::PrintToString(c.useGravity) + " " + ::testing::PrintToString(c.gravity.x));
    PhysicsWorld t;
    t.physics().SetGravity(c.gravity);
    GameObject* o = t.Object("Ball", {0, 10, 0});
    t.Sphere(o);
    Rigidbody* b = t.Body(o, false, c.useGravity);
    // Several steps are needed to tell the stepped sum from the smooth curve g t^2 / 2; the two
    // differ by g * n * dt^2 / 2.
    constexpr int n = 5;
    t.Steps(n);
    Vec3 g = c.useGravity ? c.gravity : Vec3(0);
    ExpectVec(g * (n * kDt), b->velocity, 1e-4f, "v = g t");
    // x += v_k dt for k = 1..n: g dt^2 n(n+1)/2.
    ExpectVec(Vec3(0, 10, 0) + g * (kDt * kDt * n * (n + 1) / 2), o->transform().position(), 1e-4f, "position");
  }
}

TEST(RigidbodyForces, DragSlowsAndMassIsReadEachStep) {
  PhysicsWorld t;
  GameObject* o = t.Object("Ball", {0, 0, 0});
  t.Sphere(o);
  Rigidbody* b = t.Body(o);
  b->velocity = {1, 0, 0};
  // The bounds below fix the direction and rough size of the loss, not the damping formula. A
  // linear loss would leave 1 - 0.5 * 0.02 = 0.99.
  b->drag = 0.5f;
  t.Steps(1);
  EXPECT_LT(b->velocity.x, 1.0f);
  EXPECT_GT(b->velocity.x, 0.9f);
  // Drag and speed are cleared so that the next reading comes from the force alone. The mass
  // changes after a step has already run, so a value cached from that step would give the wrong
  // speed.
  b->drag = 0;
  b->velocity = {};
  b->mass = 4;
  b->AddForce({8, 0, 0});
  t.Steps(1);
  // With no mode given the call acts as ForceMode::Force: 8 / 4 * 0.02 = 0.04.
  EXPECT_NEAR(8 / 4.0f * kDt, b->velocity.x, 1e-5f);
}

TEST(Kinematic, UnmovedByForcesFollowsItsTransformAndCarriesTriggers) {
  PhysicsWorld t;
  GameObject* paddle = t.Object("Paddle", {0, 0, 0});
  t.Box(paddle, {1, 1, 1}, true);
  // Kinematic with gravity asked for, so the flag has to be overruled as well as the two forces.
  Rigidbody* b = t.Body(paddle, true, true);
  t.Listen(paddle);
  // The wall has no listener, so the journal holds the paddle's side only.
  GameObject* wall = t.Object("Wall", {5, 0, 0});
  t.Box(wall);
  b->AddForce({100, 0, 0}, ForceMode::Impulse);
  b->AddForce({100, 0, 0});
  t.Steps(3);
  ExpectVec({0, 0, 0}, paddle->transform().position(), 1e-6f, "no force, no gravity moves it");
  EXPECT_TRUE(t.journal.empty());
  // Moved by code, it carries its trigger into the static wall.
  paddle->transform().SetPosition({4.8f, 0, 0});
  t.Steps(1);
  EXPECT_EQ((std::vector<std::string>{"Paddle.TriggerEnter(Wall)"}), t.journal);
  ExpectVec({4.8f, 0, 0}, paddle->transform().position(), 1e-6f);
}

TEST(Kinematic, PushesADynamicBody) {
  PhysicsWorld t;
  GameObject* pusher = t.Object("Pusher", {0, 0, 0});
  t.Box(pusher);
  t.Body(pusher, true);
  GameObject* ball = t.Object("Ball", {1.2f, 0, 0});
  t.Sphere(ball);
  t.Body(ball);
  for (int i = 1; i <= 10; ++i) {
    // One small move before each step, 0.05 at a time up to 0.5, so the pusher sweeps into the
    // ball instead of jumping there at once.
    pusher->transform().SetPosition({0.05f * i, 0, 0});
    t.Steps(1);
  }
  EXPECT_GT(ball->transform().position().x, 1.2f) << "the kinematic body pushed it";
  ExpectVec({0.5f, 0, 0}, pusher->transform().position(), 1e-6f, "and was not pushed back");
}

TEST(Teleport, MovingTheTransformMovesTheBodyAndKeepsItsVelocity) {
  PhysicsWorld t;
  GameObject* o = t.Object("Ball", {0, 0, 0});
  t.Sphere(o);
  Rigidbody* b = t.Body(o);
  b->velocity = {1, 0, 0};
  t.Steps(2);
  // Two steps have brought x to 0.04. The written position must replace that: the next step adds
  // 0.02 to the new x of 0, where a body that kept its old pose would end at 0.06 with y = 0.
  o->transform().SetPosition({0, 5, 0});
  t.Steps(1);
  ExpectVec({kDt, 5, 0}, o->transform().position(), 1e-5f);
  ExpectVec({1, 0, 0}, b->velocity, 1e-5f);
}

// No step runs between a field change and the ray after it, so a query has to pick up the current
// scale, size and centre by itself.
TEST(Shapes, FollowScaleAndSizeChanges) {
  PhysicsWorld t;
  GameObject* floor = t.Object("Floor", {0, 0, 0});
  BoxCollider* box = t.Box(floor, {10, 1, 10});
  RaycastHit hit;
  Ray down{{0, 10, 0}, {0, -1, 0}};
  ASSERT_TRUE(t.physics().Raycast(down, hit));
  EXPECT_NEAR(9.5f, hit.distance, 1e-4f);
  floor->transform().localScale = {1, 4, 1};
  ASSERT_TRUE(t.physics().Raycast(down, hit));
  EXPECT_NEAR(8.0f, hit.distance, 1e-4f) << "size times scale";
  box->size = {10, 2, 10};
  ASSERT_TRUE(t.physics().Raycast(down, hit));
  // Height 2 * 4 = 8 puts the top at 4, and 10 - 4 leaves 6.
  EXPECT_NEAR(6.0f, hit.distance, 1e-4f);
  box->center = {0, 1, 0};
  ASSERT_TRUE(t.physics().Raycast(down, hit));
  // The centre moves up by 1 * 4, which raises the top from 4 to 8.
  EXPECT_NEAR(2.0f, hit.distance, 1e-4f) << "centre in local space, scaled too";
  // A sphere takes the largest scale; a capsule its radius from the other axes.
  GameObject* s = t.Object("S", {20, 0, 0});
  t.Sphere(s, 0.5f);
  s->transform().localScale = {1, 3, 2};
  ASSERT_TRUE(t.physics().Raycast({{20, 10, 0}, {0, -1, 0}}, hit));
  // Radius 0.5 * 3 = 1.5, so the ray travels 10 - 1.5.
  EXPECT_NEAR(8.5f, hit.distance, 1e-4f);
  GameObject* cap = t.Object("C", {40, 0, 0});
  auto* capsule = t.Add<CapsuleCollider>(cap);
  capsule->height = 4;
  capsule->radius = 0.5f;
  cap->transform().localScale = {2, 1, 1};
  ASSERT_TRUE(t.physics().Raycast({{40, 10, 0}, {0, -1, 0}}, hit));
  // Bullet's ray against a capsule converges to within a few millimetres.
  EXPECT_NEAR(8.0f, hit.distance, 5e-3f) << "height along y";
  ASSERT_TRUE(t.physics().Raycast({{50, 0, 0}, {-1, 0, 0}}, hit));
  EXPECT_NEAR(9.0f, hit.distance, 5e-3f) << "radius 0.5 times scale x 2";
}

TEST(Bodies, ABodyWithSeveralCollidersMovesAsOne) {
  PhysicsWorld t;
  GameObject* o = t.Object("Dumbbell", {0, 0, 0});
  auto* left = t.Sphere(o);
  left->center = {-1, 0, 0};
  auto* right = t.Sphere(o);
  right->center = {1, 0, 0};
  Rigidbody* b = t.Body(o);
  b->velocity = {0, 1, 0};
  t.Steps(5);
  ExpectVec({0, 5 * kDt, 0}, o->transform().position(), 1e-5f);
  RaycastHit hit;
  // The spheres sit 2 apart and each ray passes through only one, so the hit names that collider
  // while the rigidbody is the shared one.
  ASSERT_TRUE(t.physics().Raycast({{1, 10, 0}, {0, -1, 0}}, hit));
  EXPECT_EQ(right, hit.collider);
  EXPECT_EQ(b, hit.rigidbody);
  ASSERT_TRUE(t.physics().Raycast({{-1, 10, 0}, {0, -1, 0}}, hit));
  EXPECT_EQ(left, hit.collider);
}

TEST(Bodies, MembershipFollowsRuntimeChanges) {
  // What happens to a collider already in the world when its body changes.
  enum class Change { AddBodyLater, DestroyBody, DisableBody, MakeKinematic };
  struct Case {
    Change change;
    bool fallsAfter;
  } cases[] = {{Change::AddBodyLater, true}, {Change::DestroyBody, false}, {Change::DisableBody, false},
               {Change::MakeKinematic, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.change));
    PhysicsWorld t;
    GameObject* o = t.Object("Gem", {0, 10, 0});
    t.Sphere(o);
    // Stays null in the AddBodyLater case until the switch creates the body; the other branches
    // run only with a body that exists.
    Rigidbody* b = c.change == Change::AddBodyLater ? nullptr : t.Body(o, false, true);
    t.Steps(2);
    float y = o->transform().position().y;
    EXPECT_EQ(c.change != Change::AddBodyLater, y < 10) << "falls while it has a body";
    switch (c.change) {
      case Change::AddBodyLater: b = t.Body(o, false, true); break;
      // Destroys the component and leaves its object standing. b must not be used afterwards, so
      // the later checks go through o.
      case Change::DestroyBody: t.world.DestroyImmediate(b); break;
      case Change::DisableBody: b->SetEnabled(false); break;
      case Change::MakeKinematic: b->isKinematic = true; break;
    }
    // Read again after the change, so that only later motion counts. Three steps from rest fall
    // about 9.81 * 0.0004 * 6 = 0.0235, well over the 1e-4 margin.
    y = o->transform().position().y;
    t.Steps(3);
    EXPECT_EQ(c.fallsAfter, o->transform().position().y < y - 1e-4f);
    // Whatever it became, a ray finds it where it is.
    RaycastHit hit;
    ASSERT_TRUE(t.physics().Raycast({{0, 20, 0}, {0, -1, 0}}, hit));
    // The ray starts at 20 and stops at the sphere's top, half a unit above its centre.
    EXPECT_NEAR(20 - o->transform().position().y - 0.5f, hit.distance, 1e-3f);
  }
}

}  // namespace
}  // namespace gemar::testing
