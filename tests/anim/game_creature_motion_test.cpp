// The game creatures move in every state of their controllers: some part of
// the creature (a wing, the jaw, the lid, a leg, a ripple) is posed differently
// a moment later, so a state switch is seen and not only read in a caption.
#include <gtest/gtest.h>

#include <map>

#include "tests/support/creature.h"

namespace gemar::testing {
namespace {

struct Pose {
  Vec3 position, angles, scale;
};

// Every part below (and including) a creature's animated object, by path.
void PartsOf(const Transform& t, const std::string& path, std::map<std::string, Pose>& parts) {
  parts[path] = {t.localPosition, math::ToEuler(t.localRotation), t.localScale};
  for (const Transform* child : t.children()) PartsOf(*child, path + "/" + child->gameObject().name, parts);
}

// How far the part moved: millimetres at the creature's scale, plus degrees,
// plus percent of growth.
float Moved(const Pose& a, const Pose& b, float unit) {
  Vec3 turn = glm::abs(a.angles - b.angles);
  for (int i = 0; i < 3; ++i) turn[i] = std::min(turn[i], 360 - turn[i]);
  Vec3 grow = glm::abs(a.scale - b.scale) / glm::max(glm::abs(a.scale), Vec3(1e-6f));
  return glm::length(a.position - b.position) / unit * 1000 + glm::length(turn) + glm::length(grow) * 100;
}

TEST(GameCreatureMotion, EveryStateMovesAPart) {
  struct Case {
    const char* scene;
    const char* creature;  // the object with the animator
    const char* state;
    float from;   // normalised time the state is played from
    float later;  // seconds between the two looks
    float unit;   // the creature's size relative to a metre-scale one
  } cases[] = {
      {"Scenes/Arcade/Dragon", "ImageTarget/Dragon", "idle", 0, 0.5f, 0.1f},
      {"Scenes/Arcade/Dragon", "ImageTarget/Dragon", "fire", 0, 0.2f, 0.1f},
      {"Scenes/Arcade/Dragon", "ImageTarget/Dragon", "eat", 0, 0.12f, 0.1f},
      {"Scenes/Water/GemChest", "ImageTarget/ChestTarget/Chest", "rest", 0.75f, 0.12f, 1},  // the lid rattles
      {"Scenes/Water/GemChest", "ImageTarget/ChestTarget/Chest", "scale", 0, 0.3f, 1},
      {"Scenes/Water/GemChest", "ImageTarget/Pool", "ripple", 0, 0.5f, 1},
      {"Scenes/CatchButterfyGame/CatchButterfly", "ImageTarget/Catcher/Flower", "still", 0, 0.4f, 1},
      {"Scenes/CatchButterfyGame/CatchButterfly", "ImageTarget/Catcher/Flower", "spin", 0, 0.3f, 1},
      {"Scenes/CatchButterfyGame/CatchButterfly", "ImageTarget/Swarm/Bug1", "scurry", 0, 0.05f, 1},
      {"Scenes/Arcade/Basket", "ImageTarget/Basket/Fairy/Model", "flutter", 0, 0.1f, 0.03f},
      {"Scenes/Arcade/MeteorShower", "ImageTarget/Player/Astronaut", "lookout", 0, 0.4f, 0.1f},
  };
  for (const Case& c : cases) [&] {
    SCOPED_TRACE(std::string(c.creature) + " " + c.state);
    TestWorld t;
    Animator* animator = LoadCreature(t, c.scene, c.creature);
    ASSERT_NE(nullptr, animator);
    GameObject* creature = &animator->gameObject();
    t.Step();
    PlayState(*animator, c.state, c.from);
    t.Step();
    ASSERT_EQ(c.state, animator->CurrentStateName(0));
    std::map<std::string, Pose> before, after;
    PartsOf(creature->transform(), "", before);
    t.Step(static_cast<int>(c.later * 60 + 0.5f));
    PartsOf(creature->transform(), "", after);
    float most = 0;
    std::string mover;
    for (auto& [path, pose] : before)
      if (float d = Moved(pose, after[path], c.unit); d > most) most = d, mover = path;
    EXPECT_GT(most, 2) << "nothing moves (the most: \"" << mover << "\", " << most << ")";
  }();
}

}  // namespace
}  // namespace gemar::testing
