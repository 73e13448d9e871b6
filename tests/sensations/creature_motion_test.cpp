// The app's creatures move in every state of their controllers: a wing (or the head
// while eating) is somewhere else a moment later, and a landing ends with the wings
// where rest begins, so the switch to rest does not jump.
#include <gtest/gtest.h>

#include <map>

#include "tests/support/creature.h"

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
      {"Scenes/Sensations/HoneyBee/01 -ARHoneyBee", "ImageTarget/HoneyBee", "attack", "Stinger", 0.2f},
      {"Scenes/Sensations/HoneyBee/01 -ARHoneyBee", "ImageTarget/HoneyBee", "takeoff", "Thorax", 0.3f},
      {"Scenes/Sensations/HoneyBee/01 -ARHoneyBee", "ImageTarget/HoneyBee", "landing", "RightWing", 0.05f},
      {"Scenes/Sensations/HoneyBee/01 -ARHoneyBee", "ImageTarget/HoneyBee", "walk", "LeftLeg1Tip", 0.2f},
      {"Scenes/Sensations/Monarch/01 - ARMonarch", "ImageTarget/Monarch", "walk", "RightLeg2Tip", 0.2f},
      {"Scenes/Sensations/Monarch/01 - ARMonarch", "ImageTarget/Monarch", "eat", "RightWingDot", 0.5f},
      {"Scenes/Sensations/MorphoBlue/01 - ARBlueMorpho1", "ImageTarget/BlueMorpho", "takeoff", "LeftWing", 0.1f},
      {"Scenes/Sensations/HummingBird/01 - ARHummingBird", "ImageTarget/HummingBird", "fly", "LeftWing", 0.05f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.creature) + " " + c.state);
    TestWorld t;
    Animator* animator = LoadCreature(t, c.scene, c.creature);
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

// Every part below a creature, by path, with its local pose and scale.
std::map<std::string, std::pair<Pose, Vec3>> PartsOf(GameObject& root, const std::string& prefix = "") {
  std::map<std::string, std::pair<Pose, Vec3>> parts;
  for (Transform* child : root.transform().children()) {
    const Transform& t = *child;
    std::string path = prefix + child->gameObject().name;
    parts[path] = {{t.localPosition, math::ToEuler(t.localRotation)}, t.localScale};
    parts.merge(PartsOf(child->gameObject(), path + "/"));
  }
  return parts;
}

// The pose of every part a short moment after the state was played from `normalizedTime`.
std::map<std::string, std::pair<Pose, Vec3>> PoseInState(const char* scene, const char* creature, const std::string& state,
                                                          float normalizedTime) {
  TestWorld t;
  Animator* animator = LoadCreature(t, scene, creature);
  if (!animator) return {};
  t.Step();
  PlayState(*animator, state, normalizedTime);
  t.Step();
  EXPECT_EQ(state, animator->CurrentStateName(0));
  return PartsOf(animator->gameObject());
}

// Every state of every creature's controller moves some part: the pose a
// quarter of the way into the state's clip differs from the pose further on.
// (The two moments are not a whole number of beats apart for the beats the
// clips use, so a wing beating several times per clip still shows.)
TEST(CreatureMotion, EveryStateOfEveryCreatureMovesAPart) {
  struct Case {
    const char* scene;
    const char* creature;
  } cases[] = {
      {"Scenes/Sensations/Cobra/01 - ARCobra", "ImageTarget/Cobra"},
      {"Scenes/Sensations/Dragon/01 - ARDragon", "ImageTarget/Dragon"},
      {"Scenes/Sensations/HoneyBee/01 -ARHoneyBee", "ImageTarget/HoneyBee"},
      {"Scenes/Sensations/HummingBird/01 - ARHummingBird", "ImageTarget/HummingBird"},
      {"Scenes/Sensations/Kitten/01 - ARKitten", "ImageTarget/Kitten"},
      {"Scenes/Sensations/LadyBug/01 - ARLadyBug", "ImageTarget/LadyBug"},
      {"Scenes/Sensations/Lizard/01 - ARLizard", "ImageTarget/Lizard"},
      {"Scenes/Sensations/Monarch/01 - ARMonarch", "ImageTarget/Monarch"},
      {"Scenes/Sensations/MorphoBlue/01 - ARBlueMorpho1", "ImageTarget/BlueMorpho"},
      {"Scenes/Sensations/RainbowFrog/01 - ARFrog", "ImageTarget/RainbowFrog"},
      {"Scenes/Sensations/Tarantula/01 - ARTarantula", "ImageTarget/Tarantula"},
      {"Scenes/Sensations/Turtle/01 - ARTurtle", "ImageTarget/Turtle"},
      {"Scenes/Sensations/Unicorn/01 - ARUnicorn", "ImageTarget/Unicorn"},
      {"Scenes/Sensations/UnicornLove/01 - ARUnicornLove", "ImageTarget/UnicornLove"},
      {"Scenes/Sensations/WolfSpider/01 - ARWolfSpider", "ImageTarget/GemPosition/WolfSpider"},
      {"Scenes/Monarch/00 - StartMe", "ImageTarget/Milkweed/Monarch"},
      {"Scenes/Sensations/HideShow/HideShow", "ImageTarget/Surprise"},
      {"Scenes/Sensations/HideShow/WaterHideShow", "ImageTarget/Pool"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> states;
    {
      TestWorld t;
      Animator* animator = LoadCreature(t, c.scene, c.creature);
      ASSERT_NE(nullptr, animator);
      const ControllerRef& controller = animator->controller;
      ASSERT_TRUE(controller && !controller->layers.empty()) << c.creature;
      for (const AnimatorState& s : controller->layers[0].states) states.push_back(s.name);
    }
    for (const std::string& state : states) {
      SCOPED_TRACE(std::string(c.creature) + " " + state);
      auto early = PoseInState(c.scene, c.creature, state, 0.13f);
      auto later = PoseInState(c.scene, c.creature, state, 0.41f);
      float most = 0;
      for (const auto& [path, pose] : early) {
        if (!later.count(path)) continue;
        const auto& [pose2, scale2] = later.at(path);
        float d = Distance(pose.first, pose2) + glm::length(pose.second - scale2) * 1000;
        most = std::max(most, d);
      }
      EXPECT_GT(most, 2) << "no part of " << c.creature << " moves in " << state;
    }
  }
}

// A limb turns about its joint: while it beats or swings, the joint's point
// stays where it is on the body, and the limb's far end travels.
TEST(CreatureMotion, LimbsTurnAboutTheirJoints) {
  struct Case {
    const char* scene;
    const char* creature;
    const char* state;
    const char* body;
    const char* limb;
    Vec3 joint;  // in the limb's own space: a primitive's unit box, a wing shape's root at 0
    Vec3 far;
    int quarterBeat;  // frames
  } cases[] = {
      {"Scenes/Sensations/Dragon/01 - ARDragon", "ImageTarget/Dragon", "fly", "Body", "LeftWing", {0, 0, 0}, {0.05f, 0, -0.029f}, 15},
      {"Scenes/Sensations/HummingBird/01 - ARHummingBird", "ImageTarget/HummingBird", "fly", "Body", "RightWing",
       {0, 0, 0}, {0.024f, 0, 0}, 2},
      {"Scenes/Sensations/Monarch/01 - ARMonarch", "ImageTarget/Monarch", "fly", "Body", "LeftWing", {0, 0, 0},
       {0.036f, 0, 0}, 6},
      {"Scenes/Sensations/MorphoBlue/01 - ARBlueMorpho1", "ImageTarget/BlueMorpho", "fly", "Body", "RightHindWing", {0, 0, 0},
       {0.031f, 0, 0}, 6},
      {"Scenes/Sensations/HoneyBee/01 -ARHoneyBee", "ImageTarget/HoneyBee", "fly", "Thorax", "LeftWing", {0, 0, 0},
       {0.022f, 0, 0}, 2},
      {"Scenes/Sensations/LadyBug/01 - ARLadyBug", "ImageTarget/LadyBug", "fly", "Shell", "LeftFlyWing", {0.5f, 0, 0},
       {-0.5f, 0, 0}, 2},
      {"Scenes/Sensations/Tarantula/01 - ARTarantula", "ImageTarget/Tarantula", "walk", "Cephalothorax", "LeftLeg2Top",
       {0, -0.5f, 0}, {0, 0.5f, 0}, 9},
      {"Scenes/Monarch/00 - StartMe", "ImageTarget/Milkweed/Monarch", "fly", "Model/Body", "Model/LeftWing", {0, 0, 0},
       {0.3f, 0, 0.05f}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.creature) + " " + c.state + " " + c.limb);
    TestWorld t;
    Animator* animator = LoadCreature(t, c.scene, c.creature);
    ASSERT_NE(nullptr, animator);
    GameObject* body = t.world.Find(std::string(c.creature) + "/" + c.body);
    GameObject* limb = t.world.Find(std::string(c.creature) + "/" + c.limb);
    ASSERT_TRUE(body && limb);
    PlayState(*animator, c.state);
    t.Step();
    // Points in the body's frame (its unit box), so a body that bobs carries its joints along.
    auto onBody = [&](Vec3 local) { return body->transform().InverseTransformPoint(limb->transform().TransformPoint(local)); };
    // Looked at every frame for half a beat.
    Vec3 joint = onBody(c.joint), far = onBody(c.far);
    float slide = 0, travel = 0;
    for (int frame = 0; frame < 2 * c.quarterBeat; ++frame) {
      t.Step();
      slide = std::max(slide, glm::distance(joint, onBody(c.joint)));
      travel = std::max(travel, glm::distance(far, onBody(c.far)));
    }
    EXPECT_LT(slide, 0.02f) << "the joint slides along the body";
    EXPECT_GT(travel, 0.08f) << "the far end stays";
  }
}

// Every track of a landing ends where the same track of rest begins.
TEST(CreatureMotion, LandingEndsInTheRestPose) {
  for (const char* name : {"monarch", "blue_morpho", "honey_bee", "hummingbird", "ladybug"}) {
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
