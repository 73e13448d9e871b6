// Shared by the arcade tests: a test world on the bare ski run of
// tests/fixtures/arcade/ (a camera, a spawner, a target point and the gem
// templates), with the game's process-wide values back at program start, and
// ways to build sliding objects in code.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "games/arcade/ski_object.h"
#include "platform/physics/collider.h"
#include "tests/scoring/scoring_world.h"
#include "tests/support/expect_vec.h"
#include "tests/support/test_world.h"

namespace gemar::testing {

class ArcadeWorld : public TestWorld {
 public:
  ArcadeWorld() : TestWorld(AppRegistry(), RepoOptions("tests/fixtures/arcade")) {
    ResetProcessWideValues();
    EXPECT_TRUE(Load("Scenes/Arcade/Run"));
    Step();
  }
  ~ArcadeWorld() { ResetProcessWideValues(); }

  // A sliding object built in code, with a sphere collider; it starts in the next frame.
  SkiObject* MakeSlider(const std::string& name, TagColor color, bool colored, Vec3 at = {0, 0, 0}) {
    GameObject* o = Make(name);
    o->transform().SetPosition(at);
    Add<SphereCollider>(o);
    auto* ski = Add<SkiObject>(o);
    ski->color = color;
    ski->colored = colored;
    return ski;
  }
  static Collider& ColliderOf(Component& c) { return *c.gameObject().GetComponent<Collider>(); }

  // Live objects of that name (copies are named "<template>(Clone)").
  int LiveNamed(const std::string& name) const {
    int n = 0;
    for (auto& o : world.objects()) n += o->live() && o->alive() && o->name == name;
    return n;
  }
  GameObject* Template(const std::string& name) const {
    for (auto& t : world.templates())
      if (t->name == name) return t.get();
    return nullptr;
  }
};

}  // namespace gemar::testing
