// Bodies and colliders from a scene file: fields load, and the loaded scene
// plays its contacts into the trace.
#include <gtest/gtest.h>

#include "tests/physics/physics_rig.h"
#include "tests/support/expect_vec.h"

namespace gemar::testing {
namespace {

TEST(PhysicsScene, LoadsAndPlaysItsContacts) {
  TestWorld t{PhysicsRegistry(), RepoOptions("tests/fixtures/physics")};
  // This is a plain TestWorld, so the 50 Hz step that PhysicsWorld sets in its constructor has to
  // be set here, before the scene plays.
  t.world.time().fixedDeltaTime = 0.02f;
  ASSERT_TRUE(t.Load("Scenes/Physics/Drop")) << ::testing::PrintToString(t.Logs());
  Rigidbody* gem = t.world.Find("Gem")->GetComponent<Rigidbody>();
  ASSERT_NE(nullptr, gem);
  EXPECT_FALSE(gem->useGravity);
  EXPECT_FLOAT_EQ(0.5f, gem->mass);
  EXPECT_TRUE(t.world.Find("Gem")->GetComponent<SphereCollider>()->isTrigger);
  t.Wait(2);
  ExpectVec({3, 4, 2}, t.world.Find("Gem")->transform().position(), 0.03f, "the gem drifts, no gravity");
  EXPECT_NEAR(1.0f, t.world.Find("Ball")->transform().position().y, 0.05f);
  std::vector<std::string> contacts;
  for (auto& e : t.world.trace().events())
    if (e.kind == "contact") contacts.push_back(e.Get("event") + " " + e.Get("a") + " " + e.Get("b"));
  // The whole list is compared in order, so one more contact, or the same ones in another order,
  // fails the test. The gem is a trigger too, yet it must meet nothing on its way.
  EXPECT_EQ((std::vector<std::string>{"trigger_enter Gate Ball", "trigger_exit Gate Ball", "collision_enter Floor Ball"}),
            contacts);
}

}  // namespace
}  // namespace gemar::testing
