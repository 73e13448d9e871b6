// Cameras: which one is the main camera, and the conversions between world,
// viewport and screen points and rays through the screen.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "tests/support/test_world.h"
#include "tests/support/expect_vec.h"

namespace gemar::testing {
namespace {

Camera* MakeCamera(TestWorld& t, const std::string& name, bool main = true) {
  GameObject* obj = t.Make(name);
  if (main) obj->tag = "MainCamera";
  return t.Add<Camera>(obj);
}

TEST(CameraProjection, MainCameraIsTheFirstEnabledActiveOneTaggedMain) {
  TestWorld t;
  EXPECT_EQ(nullptr, Camera::main(t.world));
  MakeCamera(t, "Plain", false);
  Camera* off = MakeCamera(t, "Off");
  off->SetEnabled(false);
  Camera* hidden = MakeCamera(t, "Hidden");
  hidden->gameObject().SetActive(false);
  EXPECT_EQ(nullptr, Camera::main(t.world));
  Camera* first = MakeCamera(t, "First");
  MakeCamera(t, "Second");
  EXPECT_EQ(first, Camera::main(t.world));
  first->gameObject().SetActive(false);
  EXPECT_EQ("Second", Camera::main(t.world)->gameObject().name);
}

TEST(CameraProjection, WorldScreenRoundTrip) {
  TestWorld t;
  Camera* cam = MakeCamera(t, "Cam");
  cam->transform().SetPosition({1, 2, -5});
  cam->transform().SetEulerAngles({10, 30, 5});
  // Straight ahead lands in the middle of the screen, at its distance.
  Vec3 ahead = cam->transform().position() + cam->transform().forward() * 4.0f;
  ExpectVec({540, 960, 4}, cam->WorldToScreenPoint(ahead), 1e-3f);
  ExpectVec({0.5f, 0.5f, 4}, cam->WorldToViewportPoint(ahead), 1e-3f);

  Vec3 points[] = {{0, 0, 0}, {3, 1, 2}, {-2, 4, 10}, {1.5f, 2, -3}};
  for (Vec3 p : points) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<float>{p.x, p.y, p.z}));
    Vec3 screen = cam->WorldToScreenPoint(p);
    ASSERT_GT(screen.z, 0) << "in front of the camera";
    ExpectVec(p, cam->ScreenToWorldPoint(screen), 1e-3f);
    ExpectVec(p, cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), 1e-3f);
  }
  // The edges of the view: half the vertical field of view above the axis,
  // and as far sideways as the screen is wider than tall.
  auto local = [&](Vec3 world) { return glm::inverse(cam->transform().rotation()) * (world - cam->transform().position()); };
  float half = std::tan(glm::radians(30.0f));
  EXPECT_NEAR(half, local(cam->ViewportToWorldPoint({0.5f, 1, 1})).y, 1e-4);
  EXPECT_NEAR(half * 1080.0f / 1920.0f, local(cam->ViewportToWorldPoint({1, 0.5f, 1})).x, 1e-4);
  // Behind the camera reads as a negative distance.
  EXPECT_LT(cam->WorldToScreenPoint(cam->transform().position() - cam->transform().forward()).z, 0);
}

TEST(CameraProjection, ScreenPointToRayPassesThroughThePointShown) {
  TestWorld t;
  Camera* cam = MakeCamera(t, "Cam");
  cam->transform().SetPosition({0, 1, -10});
  cam->transform().SetEulerAngles({0, 20, 0});
  Ray centre = cam->ScreenPointToRay({540, 960});
  ExpectVec(cam->transform().forward(), centre.direction, 1e-3f);
  EXPECT_NEAR(cam->nearClipPlane, glm::dot(centre.origin - cam->transform().position(), cam->transform().forward()),
              1e-4);
  Vec3 points[] = {{2, 3, 0}, {-4, 0, 5}, {0, -1, -2}};
  for (Vec3 p : points) {
    Vec3 screen = cam->WorldToScreenPoint(p);
    Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
    EXPECT_NEAR(1, glm::length(ray.direction), 1e-5);
    float along = glm::dot(p - ray.origin, ray.direction);
    ExpectVec(p, ray.GetPoint(along), 1e-3f);
  }
}

}  // namespace
}  // namespace gemar::testing
