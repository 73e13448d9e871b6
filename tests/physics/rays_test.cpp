// Rays: layer masks, maximum distance, triggers on and off, the order of all
// hits, the ray through a screen point, and presses on colliders.
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/camera.h"
#include "tests/physics/physics_rig.h"
#include "tests/support/expect_vec.h"

namespace gemar::testing {
namespace {

// Along +z from z = -10: Near box (z 0), Trigger sphere (z 3), Far box on
// layer 8 (z 6), Hidden box on Ignore Raycast (z -3), Off box disabled (z -6).
void BuildRow(PhysicsWorld& t) {
  t.Box(t.Object("Near", {0, 0, 0}));
  t.Sphere(t.Object("Trigger", {0, 0, 3}), 0.5f, true);
  GameObject* far = t.Object("Far", {0, 0, 6});
  far->layer = 8;
  t.Box(far);
  GameObject* hidden = t.Object("Hidden", {0, 0, -3});
  hidden->layer = layers::kIgnoreRaycast;
  t.Box(hidden);
  t.Box(t.Object("Off", {0, 0, -6}))->SetEnabled(false);
  GameObject* asleep = t.Object("Asleep", {0, 0, -8});
  t.Box(asleep);
  asleep->SetActive(false);
}

std::string Names(const std::vector<RaycastHit>& hits) {
  std::string out;
  for (auto& h : hits) out += (out.empty() ? "" : " ") + h.collider->gameObject().name;
  return out;
}

// Colliders of one size share one shape in Bullet; each still keeps its own
// size as it changes, and a size whose every user went is made afresh.
TEST(Raycast, CollidersOfOneSizeEachKeepTheirOwnSize) {
  PhysicsWorld t;
  SphereCollider* a = t.Sphere(t.Object("A", {0, 0, 0}));
  SphereCollider* b = t.Sphere(t.Object("B", {5, 0, 0}));
  auto distanceAt = [&](float x) {
    RaycastHit hit;
    return t.physics().Raycast(Ray{{x, 0, -10}, {0, 0, 1}}, hit) ? hit.distance : -1.0f;
  };
  struct Change {
    const char* what;
    std::function<void()> change;
    float atA, atB;  // how far the ray along each row goes before it meets a sphere
  } changes[] = {
      {"both of one radius", [] {}, 9.5f, 9.5f},
      {"A grows", [&] { a->radius = 2; }, 8, 9.5f},
      {"B scaled up", [&] { b->transform().localScale = {3, 3, 3}; }, 8, 8.5f},
      {"A back to B's first size", [&] { a->radius = 0.5f; }, 9.5f, 8.5f},
      {"both gone", [&] {
         t.world.Destroy(&a->gameObject());
         t.world.Destroy(&b->gameObject());
       }, -1, -1},
      {"a new one of a size no one has now", [&] { t.Sphere(t.Object("C", {0, 0, 0}), 1.5f); }, 8.5f, -1},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.change();
    t.Steps();
    EXPECT_NEAR(c.atA, distanceAt(0), 1e-4f);
    EXPECT_NEAR(c.atB, distanceAt(5), 1e-4f);
  }
}

TEST(Raycast, MasksDistanceAndTriggers) {
  struct Case {
    const char* what;
    float maxDistance;
    int mask;
    bool triggers;
    const char* all;  // RaycastAll, nearest first; Raycast gives the first
  } cases[] = {
      {"defaults", Physics::kInfinity, layers::kDefaultRaycast, true, "Near Trigger Far"},
      {"every layer", Physics::kInfinity, layers::kAll, true, "Hidden Near Trigger Far"},
      {"layer 8 only", Physics::kInfinity, 1 << 8, true, "Far"},
      {"no triggers", Physics::kInfinity, layers::kDefaultRaycast, false, "Near Far"},
      {"short of Near", 9.4f, layers::kDefaultRaycast, true, ""},
      {"up to the trigger", 12.6f, layers::kDefaultRaycast, true, "Near Trigger"},
      {"nothing on the mask", Physics::kInfinity, 1 << 5, true, ""},
  };
  PhysicsWorld t;
  BuildRow(t);  // no step has run: rays see the colliders anyway
  Ray ray{{0, 0, -10}, {0, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.all, Names(t.physics().RaycastAll(ray, c.maxDistance, c.mask, c.triggers)));
    RaycastHit hit;
    bool any = t.physics().Raycast(ray, hit, c.maxDistance, c.mask, c.triggers);
    std::string all = c.all;
    EXPECT_EQ(!all.empty(), any);
    if (any) {
      EXPECT_EQ(all.substr(0, all.find(' ')), hit.collider->gameObject().name);
    }
  }
  RaycastHit hit;
  ASSERT_TRUE(t.physics().Raycast(ray, hit));
  EXPECT_NEAR(9.5f, hit.distance, 1e-4f);
  ExpectVec({0, 0, -0.5f}, hit.point, 1e-4f, "point");
  ExpectVec({0, 0, -1}, hit.normal, 1e-4f, "normal");
  EXPECT_EQ(nullptr, hit.rigidbody);
  EXPECT_EQ("Near", hit.transform().gameObject().name);
  // Moved by code between steps, a collider is hit where it is now.
  t.world.Find("Near")->transform().SetPosition({5, 0, 0});
  ASSERT_TRUE(t.physics().Raycast(ray, hit));
  EXPECT_EQ("Trigger", hit.collider->gameObject().name);
}

TEST(Raycast, TiesGoByRegistrationOrder) {
  PhysicsWorld t;
  t.Box(t.Object("First", {0, 0, 0}));
  t.Box(t.Object("Second", {0, 0, 0}));
  EXPECT_EQ("First Second", Names(t.physics().RaycastAll({{0, 0, -5}, {0, 0, 1}})));
}

Camera* MainCamera(PhysicsWorld& t) {
  GameObject* o = t.Object("Camera", {0, 1, -10});
  o->tag = "MainCamera";
  return t.Add<Camera>(o);
}

TEST(ScreenRay, ATapAtAColliderScreenPointHitsIt) {
  PhysicsWorld t;
  Camera* cam = MainCamera(t);
  cam->transform().SetEulerAngles({5, 10, 0});
  GameObject* target = t.Object("Target", {2, 1.5f, 3});
  t.Sphere(target, 0.3f);
  Vec3 screen = cam->WorldToScreenPoint(target->transform().position());
  RaycastHit hit;
  ASSERT_TRUE(t.physics().Raycast(cam->ScreenPointToRay({screen.x, screen.y}), hit));
  EXPECT_EQ(target, &hit.collider->gameObject());
  EXPECT_FALSE(t.physics().Raycast(cam->ScreenPointToRay({screen.x + 100, screen.y}), hit));
}

TEST(Pointer, PressAndReleaseOnColliders) {
  struct Case {
    const char* what;
    bool pressOn;
    bool releaseOn;
    int layer;
    std::vector<std::string> expected;
  } cases[] = {
      {"press on, release on", true, true, 0, {"Button.MouseDown", "Button.MouseUp", "Button.MouseUpAsButton"}},
      {"press on, release off", true, false, 0, {"Button.MouseDown", "Button.MouseUp"}},
      {"press off, release on", false, true, 0, {}},
      {"ignore raycast layer", true, true, layers::kIgnoreRaycast, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsWorld t;
    Camera* cam = MainCamera(t);
    GameObject* button = t.Object("Button", {0, 1, 0});
    button->layer = c.layer;
    t.Box(button);
    t.Listen(button);
    Vec3 on = cam->WorldToScreenPoint(button->transform().position());
    Vec2 off{on.x + 400, on.y};
    t.world.input().QueuePress(c.pressOn ? Vec2(on) : off);
    t.Steps(1);
    t.world.input().QueueRelease(c.releaseOn ? Vec2(on) : off);
    t.Steps(2);
    EXPECT_EQ(c.expected, t.journal);
  }
}

TEST(Pointer, APressedObjectDestroyedBeforeTheReleaseHearsNothing) {
  PhysicsWorld t;
  Camera* cam = MainCamera(t);
  GameObject* button = t.Object("Button", {0, 1, 0});
  t.Box(button);
  t.Listen(button);
  Vec3 on = cam->WorldToScreenPoint(button->transform().position());
  t.world.input().QueuePress(on);
  t.Steps(1);
  t.world.DestroyImmediate(button);
  t.world.input().QueueRelease(on);
  t.Steps(1);
  EXPECT_EQ((std::vector<std::string>{"Button.MouseDown"}), t.journal);
}

}  // namespace
}  // namespace gemar::testing
