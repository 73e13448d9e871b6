// The app's creatures move in every state of their controllers: a wing (or the head
// while eating) is somewhere else a moment later, and a landing ends with the wings
// where rest begins, so the switch to rest does not jump.
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

struct Pose {
  Vec3 position;
  Vec3 angles;
};

Pose PoseOf(TestWorld& t, const std::string& path) {
  GameObject* part = t.world.Find(path);
  EXPECT_NE(nullptr, part) << path;
  if (!part) return {};
  return {part->transform().localPosition, math::ToEuler(part->transform().localRotation)};
}

float Distance(const Pose& a, const Pose& b) {
  Vec3 turn = glm::abs(a.angles - b.angles);
  for (int i = 0; i < 3; ++i) turn[i] = std::min(turn[i], 360 - turn[i]);
  return glm::length(a.position - b.position) * 1000 + glm::length(turn);  // millimetres plus degrees
}

TEST(CreatureMotion, EveryStateMovesTheCreature) {
  struct Case {
    const char* scene;
    const char* creature;
    const char* state;
    const char* part;
    float later;  // seconds between the two looks
  } cases[] = {
      {"Scenes/Sensations/Monarch/01 - ARMonarch", "ImageTarget/Monarch", "idle", "LeftWing", 0.5f},
      {"Scenes/Sensations/Monarch/01 - ARMonarch", "ImageTarget/Monarch", "takeoff", "RightWing", 0.1f},
      {"Scenes/Sensations/Monarch/01 - ARMonarch", "ImageTarget/Monarch", "fly", "LeftWingTip", 0.1f},
      {"Scenes/Sensations/Monarch/01 - ARMonarch", "ImageTarget/Monarch", "eat", "Head", 0.25f},
      {"Scenes/Sensations/Monarch/01 - ARMonarch", "ImageTarget/Monarch", "landing", "LeftWing", 0.25f},
      {"Scenes/Sensations/Monarch/01 - ARMonarch", "ImageTarget/Monarch", "walk", "LeftWing", 0.3f},
      {"Scenes/Sensations/MorphoBlue/01 - ARBlueMorpho1", "ImageTarget/BlueMorpho", "idle", "LeftWing", 0.5f},
      {"Scenes/Sensations/MorphoBlue/01 - ARBlueMorpho1", "ImageTarget/BlueMorpho", "fly", "RightWingEdge", 0.1f},
      {"Scenes/Sensations/MorphoBlue/01 - ARBlueMorpho1", "ImageTarget/BlueMorpho", "eat", "Head", 0.25f},
      {"Scenes/Sensations/MorphoBlue/01 - ARBlueMorpho1", "ImageTarget/BlueMorpho", "landing", "LeftHindWing", 0.2f},
      {"Scenes/Sensations/HoneyBee/01 -ARHoneyBee", "ImageTarget/HoneyBee", "fly", "LeftWing", 0.05f},
      {"Scenes/Sensations/HoneyBee/01 -ARHoneyBee", "ImageTarget/HoneyBee", "attack", "Abdomen", 0.25f},
      {"Scenes/Sensations/HoneyBee/01 -ARHoneyBee", "ImageTarget/HoneyBee", "idle", "RightWing", 0.75f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.creature) + " " + c.state);
    TestWorld t;
    ASSERT_TRUE(t.Load(c.scene));
    GameObject* creature = t.world.Find(c.creature);
    ASSERT_NE(nullptr, creature);
    auto* animator = creature->GetComponent<Animator>();
    ASSERT_NE(nullptr, animator);
    animator->Play(c.state);
    t.Step();
    ASSERT_EQ(c.state, animator->CurrentStateName(0));
    std::string part = std::string(c.creature) + "/" + c.part;
    Pose before = PoseOf(t, part);
    t.Step(static_cast<int>(c.later * 60 + 0.5f));
    EXPECT_GT(Distance(before, PoseOf(t, part)), 2) << part << " stays still";
  }
}

// Every track of a landing ends where the same track of rest begins.
TEST(CreatureMotion, LandingEndsInTheRestPose) {
  for (const char* name : {"monarch", "blue_morpho", "honey_bee"}) {
    SCOPED_TRACE(name);
    std::string relative = std::string("controllers/") + name + ".yaml", error;
    auto c = AnimatorController::Load(std::string(GEMAR_SOURCE_DIR) + "/assets/" + relative, relative, error);
    ASSERT_NE(nullptr, c) << error;
    const AnimationClip* landing = c->FindClip("landing");
    const AnimationClip* idle = c->FindClip("idle");
    ASSERT_TRUE(landing && idle);
    ASSERT_FALSE(landing->tracks.empty());
    for (const AnimationTrack& end : landing->tracks)
      for (const AnimationTrack& rest : idle->tracks)
        if (end.path == rest.path && end.property == rest.property) {
          float a[4], b[4];
          end.curve.Evaluate(landing->length, a);
          rest.curve.Evaluate(0, b);
          for (int i = 0; i < end.curve.width; ++i) EXPECT_NEAR(a[i], b[i], 1e-4f) << end.path;
        }
  }
}

}  // namespace
}  // namespace gemar::testing
