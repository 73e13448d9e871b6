// The bounce surfaces: a ball that touches one is stopped and sent on at
// 2 units per second whatever its mass, from the gem back to the camera
// surface (with the ball's point), from the camera surface into the play area.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "tests/pong/pong_world.h"

namespace gemar::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct BounceCase {
  const char* name;
  bool onGem;
  const char* ballTemplate;
  float mass;
  const char* log;
  int score;  // points after the bounce, from 0
};

const BounceCase kBounces[] = {
    {"GemPositiveLight", true, "Ball", 0.5f, "ball hit image marker", 1},
    {"GemPositiveHeavy", true, "Ball", 6, "ball hit image marker", 1},
    {"GemNegative", true, "NegativeBall", 4, "ball hit image marker", -1},
    {"CameraPositiveLight", false, "Ball", 0.5f, "ball hit camera", 0},
    {"CameraPositiveHeavy", false, "Ball", 6, "ball hit camera", 0},
    {"CameraNegative", false, "NegativeBall", 4, "ball hit camera", 0},
};

void PrintTo(const BounceCase& c, std::ostream* os) { *os << c.name; }

class Bounces : public ::testing::TestWithParam<BounceCase> {};

TEST_P(Bounces, StopTheBallAndSendItOnAtTwoUnitsPerSecond) {
  const BounceCase& c = GetParam();
  PongWorld w;
  w.Open();
  Ball* ball = w.Spawn(c.ballTemplate, {0.01f, 0.02f, 0.35f});
  ASSERT_NE(ball, nullptr);
  Rigidbody* body = ball->gameObject().GetComponent<Rigidbody>();
  body->mass = c.mass;
  body->velocity = {0.3f, -0.4f, 5};  // whatever it had is dropped
  BounceSurface* surface = c.onGem ? w.gem() : w.cameraSurface();

  surface->OnTriggerEnter(*ball->gameObject().GetComponent<Collider>());

  EXPECT_THAT(w.Logs(), ElementsAre(c.log));
  EXPECT_EQ(ScoreManager::score, c.score);
  EXPECT_NEAR(glm::length(body->velocity), 2, 1e-4f);
  Vec3 heading = glm::normalize(body->velocity);
  EXPECT_NEAR(glm::length(heading - glm::normalize(surface->direction)), 0, 1e-4f);
  if (c.onGem) {
    // Back to the camera surface, from where the ball is.
    Vec3 toCamera = w.cameraSurface()->transform().position() - ball->transform().position();
    EXPECT_NEAR(glm::length(heading - glm::normalize(toCamera)), 0, 1e-4f);
  } else {
    // From the camera surface toward a point of the play area: the line from
    // the surface along the new heading crosses the area's box.
    Bounds area = w.collider("Bounds Area").bounds();
    Vec3 from = surface->transform().position();
    Vec3 at = from + heading * ((area.center.z - from.z) / heading.z);
    for (int axis = 0; axis < 2; ++axis) {
      EXPECT_GE(at[axis], area.min()[axis] - 1e-4f) << "axis " << axis;
      EXPECT_LE(at[axis], area.max()[axis] + 1e-4f) << "axis " << axis;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BounceSurface, Bounces, ::testing::ValuesIn(kBounces),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BounceSurface, RandomPointsInBoundsCoverTheBoxAndStayInIt) {
  Random::InitState(5);
  Bounds box{{1, -2, 0.5f}, {0.5f, 0.25f, 0}};  // flat along z: z is always 0.5
  Vec3 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < 400; ++i) {
    Vec3 p = BounceSurface::RandomPointInBounds(box);
    for (int a = 0; a < 3; ++a) {
      EXPECT_GE(p[a], box.min()[a]);
      EXPECT_LE(p[a], box.max()[a]);
      lo[a] = std::min(lo[a], p[a]);
      hi[a] = std::max(hi[a], p[a]);
    }
  }
  EXPECT_LT(lo.x, 0.55f);
  EXPECT_GT(hi.x, 1.45f);
  EXPECT_LT(lo.y, -2.2f);
  EXPECT_GT(hi.y, -1.8f);
  EXPECT_FLOAT_EQ(lo.z, 0.5f);
  EXPECT_FLOAT_EQ(hi.z, 0.5f);
}

// Only balls reach the surfaces in the scenes; anything else is left alone.
struct StrangerCase {
  const char* name;
  bool onGem;
  bool withBody;
  bool withBall;
  bool bounced;
};

const StrangerCase kStrangers[] = {
    {"GemBodyWithoutBall", true, true, false, false},
    {"GemNoBody", true, false, false, false},
    {"CameraNoBody", false, false, false, false},
    // The camera surface needs only a body to push.
    {"CameraBodyWithoutBall", false, true, false, true},
};

void PrintTo(const StrangerCase& c, std::ostream* os) { *os << c.name; }

class Strangers : public ::testing::TestWithParam<StrangerCase> {};

TEST_P(Strangers, AreIgnoredUnlessTheSurfaceHasWhatItNeeds) {
  const StrangerCase& c = GetParam();
  PongWorld w;
  w.Open();
  GameObject* thing = w.Make("Thing");
  thing->transform().SetPosition({0, 0, 0.35f});
  SphereCollider* volume = w.Add<SphereCollider>(thing);
  volume->isTrigger = true;
  volume->SetEnabled(false);  // the test delivers the contact itself
  Rigidbody* body = c.withBody ? w.Add<Rigidbody>(thing) : nullptr;
  if (body) {
    body->useGravity = false;
    body->velocity = {0, 0, 1};
  }
  w.Step();

  BounceSurface* surface = c.onGem ? w.gem() : w.cameraSurface();
  surface->OnTriggerEnter(*thing->GetComponent<Collider>());

  EXPECT_EQ(ScoreManager::score, 0);
  if (c.bounced) {
    EXPECT_THAT(w.Logs(), ElementsAre("ball hit camera"));
    EXPECT_NEAR(glm::length(body->velocity), 2, 1e-4f);
  } else {
    EXPECT_THAT(w.Logs(), IsEmpty());
    if (body) {
      EXPECT_TRUE(math::Approximately(body->velocity, Vec3(0, 0, 1)));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BounceSurface, Strangers, ::testing::ValuesIn(kStrangers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gemar::testing
