// Visibility: renderers seen by a camera's view volume, and the notifications
// when that changes.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/visibility.h"
#include "tests/physics/physics_rig.h"
#include "tests/support/expect_vec.h"

namespace gemar::testing {
namespace {

// Sits at the origin unturned, so the view runs along +z and only depths from 0.3 to 100 can be
// seen; the positions in the tests below are chosen against those two planes.
Camera* LookingDownZ(PhysicsWorld& t) {
  GameObject* o = t.Object("Camera", {0, 0, 0});
  auto* cam = t.Add<Camera>(o);
  cam->nearClipPlane = 0.3f;
  cam->farClipPlane = 100;
  return cam;
}

TEST(Visibility, SeenWhereTheViewVolumeIs) {
  struct Case {
    const char* what;
    Vec3 at;
    // The size of the mesh decides the cases near an edge. A plane reaches 5 units each way, so
    // centred at x 8 it still comes in to x 3.
    Mesh mesh;
    bool seen;
  } cases[] = {
      {"ahead", {0, 0, 5}, Mesh::Sphere, true},
      {"behind", {0, 0, -5}, Mesh::Sphere, false},
      {"past the far plane", {0, 0, 101}, Mesh::Cube, false},
      {"straddling the far plane", {0, 0, 100.3f}, Mesh::Cube, true},
      {"inside the near plane, reaching past it", {0, 0, 0.1f}, Mesh::Cube, true},
      {"far off to the side", {40, 0, 5}, Mesh::Sphere, false},
      {"a wide plane reaching in from the side", {8, 0, 5}, Mesh::Plane, true},
      {"above the view", {0, 10, 5}, Mesh::Quad, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsWorld t;
    LookingDownZ(t);
    GameObject* o = t.Object("Thing", c.at);
    t.Add<MeshRenderer>(o)->mesh = c.mesh;
    t.Listen(o);
    t.Steps(1);
    EXPECT_EQ(c.seen, o->GetComponent<Renderer>()->isVisible());
    // A thing unseen from the start is told nothing: its journal stays empty rather than holding a
    // BecameInvisible.
    EXPECT_EQ(c.seen ? std::vector<std::string>{"Thing.BecameVisible"} : std::vector<std::string>{}, t.journal);
  }
}

TEST(Visibility, MeshBoundsFollowTheWorldMatrix) {
  PhysicsWorld t;
  GameObject* o = t.Object("Thing", {1, 2, 3});
  o->transform().localScale = {2, 1, 1};
  o->transform().SetEulerAngles({0, 90, 0});
  auto* r = t.Add<MeshRenderer>(o);
  r->mesh = Mesh::Capsule;
  // No step has run, so the bounds are worked out without one. The capsule's half size (0.5, 1,
  // 0.5) is scaled to (1, 1, 0.5), and the quarter turn about y then swaps x and z.
  Bounds b = r->bounds();
  ExpectVec({1, 2, 3}, b.center, 1e-5f);
  ExpectVec({0.5f, 1, 1}, b.extents, 1e-5f, "x scale 2 turned onto z");
  r->mesh = Mesh::Plane;
  ExpectVec({5, 0, 10}, r->bounds().extents, 1e-5f);
}

TEST(Visibility, ABallFlyingOutOfViewIsToldOnce) {
  PhysicsWorld t;
  LookingDownZ(t);
  GameObject* ball = t.Object("Ball", {0, 0, 10});
  t.Add<MeshRenderer>(ball)->mesh = Mesh::Sphere;
  t.Sphere(ball);
  t.Body(ball)->velocity = {20, 0, 0};
  t.Listen(ball);
  // 60 steps of 0.02 s at 20 units a second carry the ball about 24 units sideways at depth 10,
  // and the steps on either side of the crossing must add no repeats.
  t.Steps(60);
  EXPECT_EQ((std::vector<std::string>{"Ball.BecameVisible", "Ball.BecameInvisible"}), t.journal);
  EXPECT_FALSE(ball->GetComponent<Renderer>()->isVisible());
}

TEST(Visibility, DisabledOrDeactivatedCountsAsUnseen) {
  PhysicsWorld t;
  Camera* cam = LookingDownZ(t);
  GameObject* o = t.Object("Thing", {0, 0, 5});
  auto* r = t.Add<MeshRenderer>(o);
  t.Listen(o);
  t.Steps(1);
  r->SetEnabled(false);
  // The second step checks that staying unseen is not told again.
  t.Steps(2);
  r->SetEnabled(true);
  t.Steps(1);
  cam->SetEnabled(false);
  t.Steps(1);
  cam->SetEnabled(true);
  t.Steps(1);
  o->SetActive(false);
  t.Steps(1);
  EXPECT_EQ((std::vector<std::string>{"Thing.BecameVisible", "Thing.BecameInvisible", "Thing.BecameVisible",
                                      "Thing.BecameInvisible", "Thing.BecameVisible", "Thing.BecameInvisible"}),
            t.journal)
      << "deactivated, it is told it went unseen";
  o->SetActive(true);
  t.Steps(1);
  EXPECT_EQ("Thing.BecameVisible", t.journal.back()) << "seen again once active";
}

TEST(Visibility, OtherRenderersAreAPointAtTheirPosition) {
  PhysicsWorld t;
  LookingDownZ(t);
  GameObject* o = t.Object("Sparks", {0, 0, 5});
  auto* r = t.Add<Renderer>(o);
  ExpectVec({0, 0, 5}, r->bounds().center, 1e-6f);
  // A plain Renderer has no size, yet a point inside the view volume is enough to count as seen.
  ExpectVec({0, 0, 0}, r->bounds().extents, 1e-6f);
  t.Steps(1);
  EXPECT_TRUE(r->isVisible());
}

}  // namespace
}  // namespace gemar::testing

namespace gemar::testing {
namespace {

// The pass keeps a list of the renderers that woke, in waking order; what it
// tells in one pass still comes in scene order.
TEST(Visibility, RenderersToldInSceneOrderWhateverOrderTheyWoke) {
  PhysicsWorld t;
  LookingDownZ(t);
  GameObject* late = t.Object("Late", {0, 0, 5});  // made first, wakes last
  // Turned off before its renderer is added, so that renderer wakes only at the later
  // SetActive(true), after Early's.
  late->SetActive(false);
  t.Add<MeshRenderer>(late);
  t.Listen(late);
  GameObject* early = t.Object("Early", {0, 0, 6});
  t.Add<MeshRenderer>(early);
  t.Listen(early);
  Camera* cam = early->world().FindObjectOfType<Camera>();
  // With the camera off, the first step tells neither; both then come into view in one pass, which
  // is what puts their order to the test.
  cam->SetEnabled(false);
  t.Steps(1);
  late->SetActive(true);
  cam->SetEnabled(true);
  t.Steps(1);
  EXPECT_EQ((std::vector<std::string>{"Late.BecameVisible", "Early.BecameVisible"}), t.journal);
  // A destroyed renderer leaves the list; the rest go on being looked at.
  t.world.DestroyImmediate(late);
  early->transform().SetPosition({0, 0, -6});
  t.Steps(1);
  EXPECT_EQ("Early.BecameInvisible", t.journal.back());
}

}  // namespace
}  // namespace gemar::testing
