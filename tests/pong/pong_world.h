// Shared by the Pong tests: a test world on the Pong rig of
// tests/fixtures/pong/ (camera, gem, both bounce surfaces, play area,
// out-of-bounds volume, both ball triggers, ball templates), with the
// process-wide values of the scoring behaviours back at program start, and
// short ways to reach the rig's parts and to count what it spawned.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/pong/ball.h"
#include "games/pong/bounce_surface.h"
#include "games/pong/multi_ball_trigger.h"
#include "games/pong/negative_ball_trigger.h"
#include "games/pong/pong_game_manager.h"
#include "games/pong/pong_marker.h"
#include "games/scoring/score_manager.h"
#include "games/scoring/score_screen.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/test_world.h"

namespace gemar::testing {

inline constexpr const char* kRig = "Scenes/Pong/Rig";

inline void ResetPongProcessValues() {
  ScoreManager::score = 0;
  ScoreScreen::ResetResultValues();
}

class PongWorld : public TestWorld {
 public:
  PongWorld() : TestWorld(AppRegistry(), RepoOptions("tests/fixtures/pong")) { ResetPongProcessValues(); }
  ~PongWorld() { ResetPongProcessValues(); }

  // Loads the rig and runs its first frame (the behaviours start).
  void Open() {
    ASSERT_TRUE(Load(kRig));
    Step();
  }

  template <class T>
  T* Get(const std::string& path) {
    GameObject* o = world.Find(path, true);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<T>() : nullptr;
  }
  PongGameManager* manager() { return Get<PongGameManager>("Game"); }
  Collider& collider(const std::string& path) { return *Get<Collider>(path); }
  BounceSurface* gem() { return Get<BounceSurface>("ImageTarget/Gem Surface"); }
  BounceSurface* cameraSurface() { return Get<BounceSurface>("AR Camera/Camera Bounce Surface"); }

  // Serves a positive ball and runs a frame, so that it has started (launched).
  Ball* Serve() {
    manager()->CreateBall();
    Step();
    GameObject* b = manager()->ballReference.get();
    return b ? b->GetComponent<Ball>() : nullptr;
  }
  // A started copy of a ball template at `position`.
  Ball* Spawn(const std::string& templateName, Vec3 position = {0, 0, 0.3f}) {
    GameObject* model = Template(templateName);
    if (!model) return nullptr;
    GameObject* b = world.Instantiate(*model, position, math::Identity());
    Step();
    return b->GetComponent<Ball>();
  }
  GameObject* Template(const std::string& name) {
    for (auto& t : world.templates())
      if (t->name == name) return t.get();
    ADD_FAILURE() << "no template " << name;
    return nullptr;
  }

  // Live objects with that name (copies are named "<template>(Clone)").
  std::vector<GameObject*> Named(const std::string& name) {
    std::vector<GameObject*> out;
    for (auto& o : world.objects())
      if (o->live() && o->name == name) out.push_back(o.get());
    return out;
  }
  int LiveBalls() { return static_cast<int>(world.FindObjectsOfType<Ball>().size()); }
  std::string ActivePath() { return world.scenes().GetActiveScene().path; }
};

}  // namespace gemar::testing
