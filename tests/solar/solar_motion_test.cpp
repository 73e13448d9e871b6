// The explorer's motion: travel along orbit lines (targets, pauses, bad
// orbits), spin and revolution (signs, rates, the speed factor), orbit-line
// points, and a simulated year against the closed forms.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "solar/body_rotation.h"
#include "solar/config_manager.h"
#include "solar/ellipse_line_renderer.h"
#include "solar/follow_orbit.h"
#include "tests/support/expect_vec.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

using ::testing::HasSubstr;

// Builds small worlds by hand in place of a shipped scene: a settings object, orbit lines with
// known points and bodies that start off the line. Tests set a component's fields after adding it
// and before the first Step, then compare positions and angles with values worked out from 60
// frames a second.
class SolarMotion : public ::testing::Test {
 protected:
  // With the factor at 1, a speed or rate holds per second as it stands. Tests change the factor
  // later through config.
  void SetUp() override { config = w.Add<ConfigManager>(w.Make("Settings")); config->orbitSpeedInDaysPerSecond = 1; }
  // An orbit line of `count` points along x (point i at (i, 0, 0)), in world space.
  GameObject* Line(int count) {
    GameObject* orbit = w.Make("Orbit");
    auto* line = w.Add<LineRenderer>(orbit);
    // Since point i lies at x = i, a body's rounded x tells which point it is on.
    for (int i = 0; i < count; ++i) line->positions.push_back({static_cast<float>(i), 0, 0});
    return orbit;
  }
  FollowOrbit* Traveller(GameObject* orbit, float speed, int offset = 1) {
    GameObject* body = w.Make("Body");
    // The start lies on no orbit point, so a body that was never moved can be told from one that
    // was placed on its line.
    body->transform().SetPosition({-7, 3, 0});
    auto* f = w.Add<FollowOrbit>(body);
    f->orbitToFollow = orbit;
    f->orbitSpeed = speed;
    f->earthOffset = offset;
    return f;
  }
  int Logs(const std::string& part) {
    int n = 0;
    // The comparison adds 0 or 1, so a log line counts once however often it holds the text.
    for (auto& l : w.Logs()) n += l.find(part) != std::string::npos;
    return n;
  }
  TestWorld w;
  ConfigManager* config = nullptr;
};

TEST_F(SolarMotion, EveryFourthPointFromTheLastOneFramePauseOnEachPointZeroNever) {
  // At 60 frames a second this is about 167 units a frame, more than the longest leg, the 96 units
  // from point 4 back to point 100.
  FollowOrbit* f = Traveller(Line(101), 10000);  // fast enough to reach each point in one frame
  std::vector<int> visited;
  int pauses = 0;
  Vec3 last{-1, -1, -1};
  for (int frame = 0; frame < 60; ++frame) {
    w.Step();
    Vec3 p = f->transform().position();
    if (p == last) ++pauses;
    else visited.push_back(static_cast<int>(std::lround(p.x)));
    last = p;
  }
  std::vector<int> lap;
  // One lap is 100, 96 and so on down to 4, and then 100 again. Point 0 would be next in the row
  // but is passed over. These 26 stops take two frames each, 52 of the 60 frames run.
  for (int i = 100; i >= 4; i -= 4) lap.push_back(i);
  lap.push_back(100);
  // Cuts off the stops of the second lap. If too few were visited, resize fills up with zeros,
  // which the lap does not hold, so the comparison still fails.
  visited.resize(lap.size());
  EXPECT_EQ(visited, lap);
  EXPECT_GE(pauses, 25) << "a frame of rest on each point reached";
}

TEST_F(SolarMotion, TravelSpeedIsOrbitSpeedTimesTheFactorAndZeroFreezes) {
  FollowOrbit* f = Traveller(Line(101), 1);
  w.Step();  // starts on point 100 and rests there
  float x0 = f->transform().position().x;
  w.Step(30);
  // Thirty frames are half a second. The body heads from point 100 to point 96, so x falls, and
  // over the whole test it covers only 1.5 of those 4 units. No rest on a point can disturb the
  // sums.
  EXPECT_NEAR(x0 - f->transform().position().x, 0.5f, 1e-3f);
  config->orbitSpeedInDaysPerSecond = 0;
  float x1 = f->transform().position().x;
  w.Step(30);
  EXPECT_EQ(f->transform().position().x, x1);
  config->orbitSpeedInDaysPerSecond = 2;
  w.Step(30);
  EXPECT_NEAR(x1 - f->transform().position().x, 1.0f, 1e-3f) << "resumes from where it stopped";
}

TEST(SolarTravel, BadOrbitsAreSkippedWithOneLogLine) {
  struct Case {
    const char* name;
    int points;        // -1: no orbit object, -2: an orbit object without a line
    int offset;
    const char* log;
    bool travels;
    int startPoint;
  } cases[] = {
      {"no orbit", -1, 1, "orbitToFollow is not set", false, 0},
      {"no line drawer", -2, 1, "orbitToFollow has no LineRenderer", false, 0},
      {"no points", 0, 1, "a line with no points", false, 0},
      {"offset 0", 11, 0, "earthOffset is 0, outside 1", true, 10},
      {"offset past the line", 11, 40, "earthOffset is 40, outside 1", true, 10},
  };
  for (auto& c : cases) {
    // A new world for each case keeps the log lines and the settings of one case out of the next.
    TestWorld local;
    local.Add<ConfigManager>(local.Make("Settings"))->orbitSpeedInDaysPerSecond = 1;
    GameObject* orbit = nullptr;
    if (c.points != -1) orbit = local.Make("Orbit");
    if (c.points >= 0) {
      auto* line = local.Add<LineRenderer>(orbit);
      for (int i = 0; i < c.points; ++i) line->positions.push_back({static_cast<float>(i), 0, 0});
    }
    GameObject* body = local.Make("Body");
    body->transform().SetPosition({-7, 3, 0});
    auto* f = local.Add<FollowOrbit>(body);
    f->orbitToFollow = orbit;
    f->orbitSpeed = 1;
    f->earthOffset = c.offset;
    local.Step(20);
    int lines = 0;
    for (auto& l : local.Logs()) lines += l.find(c.log) != std::string::npos;
    // Twenty frames have run, so a count of 1 also shows that the fault is not logged again in
    // each frame.
    EXPECT_EQ(lines, 1) << c.name;
    if (!c.travels) {
      EXPECT_EQ(body->transform().position(), Vec3(-7, 3, 0)) << c.name << ": stays put";
    } else {
      // A bad offset is replaced by one inside the range, and the body travels all the same. A
      // missing orbit or line leaves nothing to travel on.
      EXPECT_EQ(f->earthOffset >= 1 && f->earthOffset < 11, true) << c.name;
      // At speed 1, twenty frames cover at most a third of a unit, so the body is just short of
      // point 10 and still on its first leg.
      EXPECT_LT(body->transform().position().x, static_cast<float>(c.startPoint)) << c.name << ": set off from the last point";
    }
  }
}

// One world at a time here: the settings are a scene singleton.
TEST(SolarRotation, SpinAndRevolutionSignsAndRatesFollowTheFactor) {
  // The spin turns by minus the rate times the factor: -6 at 0.5 gives +3 degrees. The revolution
  // is the factor times 365.25 / period degrees a second: factor 2 with half a year's period gives
  // 4.
  struct Case {
    float factor, spinRate, period;
    double spin, revolution;  // degrees after one second
  } cases[] = {
      {1, 10, 365.25f, -10, 1},
      {2, 10, 365.25f / 2, -20, 4},
      {0.5f, -6, 730.5f, 3, 0.25},
      {0, 10, 100, 0, 0},  // factor 0 freezes both
  };
  for (auto& c : cases) {
    TestWorld local;
    local.Add<ConfigManager>(local.Make("Settings"))->orbitSpeedInDaysPerSecond = c.factor;
    GameObject* sun = local.Make("Sun");
    GameObject* body = local.Make("Body");
    body->transform().SetPosition({10, 0, 0});
    auto* spin = local.Add<ObjectRotation>(body);
    spin->planetSpeedRotation = c.spinRate;
    auto* around = local.Add<RotateAround>(body);
    around->centerMass = sun;
    around->rotationAroundSunDays = c.period;
    local.Step(60);  // starts in the first frame, moves in all 60
    EXPECT_NEAR(spin->spin(), -c.spin, 1e-3) << "spin is a negative turn about the body's up";
    EXPECT_NEAR(around->revolution(), c.revolution, 1e-3);
    // The body is not tilted, so its own up and the world's are the same axis and the two angles
    // simply add. The first case gives 1 - 10 = -9 degrees, and wrapping both sides makes -9 and
    // 351 equal.
    double turned = c.revolution + c.spin;
    EXPECT_NEAR(math::WrapDegrees(body->transform().eulerAngles().y), math::WrapDegrees(static_cast<float>(turned)), 1e-3);
    Vec3 expected = math::AngleAxis(static_cast<float>(c.revolution), math::Up()) * Vec3(10, 0, 0);
    EXPECT_NEAR(glm::length(body->transform().position() - expected), 0, 1e-4f);
  }
}

TEST(SolarRotation, UpTurnMultipliesAsTheAngleAxisQuaternion) {
  // Tilted about all three axes, so that turning about the body's own up and about the world's
  // give different results and a swapped order shows.
  const Quat tilted = math::Euler({23.5f, 40, -12});
  const Vec3 point(3, -2, 5);
  for (float degrees : {0.0f, 37.5f, -90.0f, 179.9f, 270.0f, -359.0f, 500.0f}) {
    UpTurn turn(degrees);
    Quat full = math::AngleAxis(degrees, math::Up());
    auto same = [&](Quat expected, Quat actual, const char* what) {
      // The dot product is compared with 1 and not by its absolute value, so the sign of the
      // quaternion must agree as well, also for angles past 180 degrees.
      EXPECT_NEAR(glm::dot(expected, actual), 1, 1e-6f) << degrees << " " << what;
    };
    same(full, Quat(turn), "as a quaternion");
    same(tilted * full, tilted * turn, "about the own up axis");
    same(full * tilted, turn * tilted, "about the world up axis");
    same(glm::inverse(full) * tilted, turn.Inverse() * tilted, "undone");
    ExpectVec(full * point, turn * point, 1e-5f, std::to_string(degrees) + " a point turned");
  }
}

// The views switch the revolution on and off while the spin runs on: however
// they do, a tilted body's orientation is the revolution since the spin began
// about the world up axis, then the spin about its own.
TEST(SolarRotation, RevolutionSwitchedOnAndOffKeepsTheOrientationOnItsClosedForm) {
  struct Case {
    const char* name;
    bool spinJoinsLate;              // the spin added after the revolution has turned
    std::vector<bool> revolutionOn;  // each phase of 40 frames
  } cases[] = {
      {"overview, close-up, overview, close-up", false, {false, true, false, true}},
      {"close-up from the start, then off and on", false, {true, false, true}},
      {"spin joins a revolving body", true, {true, true, false, true}},
  };
  for (auto& c : cases) {
    TestWorld local;
    local.Add<ConfigManager>(local.Make("Settings"))->orbitSpeedInDaysPerSecond = 3;
    GameObject* sun = local.Make("Sun");
    GameObject* body = local.Make("Body");
    body->transform().SetPosition({10, 0, 0});
    body->transform().localRotation = math::Euler({23.5f, 0, 0});
    auto* around = local.Add<RotateAround>(body);
    around->centerMass = sun;
    around->rotationAroundSunDays = 40;
    ObjectRotation* spin = nullptr;
    Quat atSpinStart = body->transform().rotation();
    double revolutionAtSpinStart = 0;
    // Notes the orientation and the revolution at the moment the spin begins, because the closed
    // form below counts only what is turned after that.
    auto addSpin = [&] {
      atSpinStart = body->transform().rotation();
      revolutionAtSpinStart = around->revolution();
      spin = local.Add<ObjectRotation>(body);
      spin->planetSpeedRotation = 7;
    };
    if (!c.spinJoinsLate) addSpin();
    for (size_t phase = 0; phase < c.revolutionOn.size(); ++phase) {
      around->SetEnabled(c.revolutionOn[phase]);
      local.Step(40);
      // For the late case this comes after the first phase, when the body has already revolved by
      // 3 * 365.25 / 40 * 40 / 60, or about 18.3 degrees. That part is in atSpinStart and must not
      // be counted twice.
      if (!spin) addSpin();
    }
    ASSERT_TRUE(spin);
    // Read from the right: the spin about the body's own up axis, then the orientation at the
    // start, then the revolution since then about the world's up axis.
    Quat expected = math::AngleAxis(static_cast<float>(around->revolution() - revolutionAtSpinStart), math::Up()) *
                    atSpinStart * math::AngleAxis(static_cast<float>(-spin->spin()), math::Up());
    Quat actual = body->transform().rotation();
    EXPECT_NEAR(std::abs(glm::dot(expected, actual)), 1, 1e-6) << c.name;
    EXPECT_NEAR(glm::length(actual), 1, 1e-6) << c.name;
    // Without this, a body that never revolved would also match the closed form.
    EXPECT_GT(around->revolution(), 1) << c.name << ": it did revolve";
  }
}

TEST_F(SolarMotion, APeriodOfZeroOrLessNeverRevolves) {
  GameObject* sun = w.Make("Sun");
  GameObject* body = w.Make("Body");
  body->transform().SetPosition({10, 0, 0});
  auto* around = w.Add<RotateAround>(body);
  around->centerMass = sun;
  around->rotationAroundSunDays = 0;
  w.Step(30);
  EXPECT_EQ(body->transform().position(), Vec3(10, 0, 0));
  // The rate has the period as its divisor, so a period of 0 let through would spoil the rotation
  // with infinities or NaN.
  EXPECT_FALSE(std::isnan(body->transform().rotation().w));
  EXPECT_EQ(Logs("rotationAroundSunDays is not above 0"), 1);
}

TEST(SolarOrbitLine, PointsStartAtTwentyDegreesWithTheRadiusInsideTheAngle) {
  // There is one point more than segments, 360 / segments degrees apart: four segments give 20,
  // 110, 200, 290 and 380. The last lies a full turn after the first and closes the line.
  struct Case {
    int segments;
    float xRadius;
    std::vector<float> degrees;
  } cases[] = {
      {4, 1, {20, 110, 200, 290, 380}},
      {2, 2, {20, 200, 380}},
      {0, 1, {}},
  };
  for (auto& c : cases) {
    TestWorld local;
    // Set up as a scene does: the fields are there before the object wakes.
    GameObject* model = local.Make("Orbit");
    model->SetActive(false);
    // The stray point must be gone afterwards. With 0 segments the line has to end up empty, not
    // keep what it had.
    local.Add<LineRenderer>(model)->positions = {{9, 9, 9}};
    auto* m = model->AddComponent<EllipseLineRenderer>();
    m->segments = c.segments;
    m->xRadius = c.xRadius;
    model->SetActive(true);
    auto& points = model->GetComponent<LineRenderer>()->positions;
    ASSERT_EQ(points.size(), c.degrees.size()) << c.segments;
    for (size_t i = 0; i < points.size(); ++i) {
      float a = c.degrees[i] * 0.017453292f;
      // The radius multiplies the angle, not the sine: at 20 degrees with radius 2, x is sin(40°)
      // = 0.643 and not 2 * sin(20°) = 0.684.
      EXPECT_NEAR(points[i].x, std::sin(a * c.xRadius), 1e-4f);
      EXPECT_NEAR(points[i].y, std::cos(a), 1e-4f);
    }
    EXPECT_FALSE(model->GetComponent<LineRenderer>()->useWorldSpace);
  }
}

// A year at 60 frames a second and 1 day per second (21,915 frames): the
// Earth's travel stays on its drawn line, its spin and the close-up revolution
// match their closed forms.
TEST_F(SolarMotion, ASimulatedYearStaysOnTheClosedForms) {
  constexpr float kRadius = 24;
  GameObject* orbit = w.Make("EarthOrbit");
  // The line is drawn in its object's own x-y plane with radius 1. This turn lays it flat and the
  // scale widens it to 24.
  orbit->transform().localRotation = math::Euler({90, 0, 0});
  orbit->transform().localScale = Vec3(kRadius);
  w.Add<LineRenderer>(orbit);
  orbit->SetActive(false);
  auto* e = orbit->AddComponent<EllipseLineRenderer>();
  e->segments = 360;
  orbit->SetActive(true);
  // The traveller goes four points, here 4 degrees, at a time. One leg is the chord 2 * sin(2°) *
  // 24, about 1.675; 90 legs make a lap, and dividing by 365.25 gives the speed for one lap a
  // year.
  FollowOrbit* earth = Traveller(orbit, 90 * 2 * std::sin(0.034906585f) * kRadius / 365.25f, 121);
  auto* spin = w.Add<ObjectRotation>(&earth->gameObject());
  spin->planetSpeedRotation = 6;
  GameObject* sun = w.Make("Sun");
  GameObject* close = w.Make("CloseUp");
  close->transform().SetPosition({kRadius, 0, 0});
  auto* around = w.Add<RotateAround>(close);
  around->centerMass = sun;
  around->rotationAroundSunDays = 365.25f;
  auto* closeSpin = w.Add<ObjectRotation>(close);
  closeSpin->planetSpeedRotation = 6;
  // The first frame puts the traveller on its starting point, so only now can its position serve
  // as the start of a leg.
  w.Step();
  double worstLine = 0;
  Vec3 from = earth->transform().position();
  for (int frame = 1; frame <= 21915; ++frame) {
    // Read before the step, because arriving may already change the target to the next point.
    Vec3 goal = earth->target();
    w.Step();
    Vec3 p = earth->transform().position();
    // On the chord between the point it came from and the one it heads for.
    Vec3 chord = goal - from;
    // The share of the leg covered so far, clamped below so that the nearest point stays between
    // the two ends. The small floor avoids dividing by zero when the goal equals the point it came
    // from.
    float t = glm::dot(p - from, chord) / std::max(glm::dot(chord, chord), 1e-12f);
    worstLine = std::max<double>(worstLine, glm::length(p - (from + chord * std::clamp(t, 0.0f, 1.0f))));
    if (p == goal) from = goal;
  }
  EXPECT_LT(worstLine, 1e-6 * kRadius) << "on its line";
  // One frame before the loop and 21,915 in it, so about 365.27 seconds.
  double seconds = 21916.0 / 60;
  EXPECT_NEAR(spin->spin(), seconds * 6, 1e-6 * seconds * 6);
  EXPECT_NEAR(around->revolution(), seconds * 1, 1e-6 * seconds);
  double yaw = std::fmod(around->revolution() - closeSpin->spin(), 360.0);
  // fmod keeps the sign of its first argument. Here about 365.27 - 2191.6 = -1826.33 leaves
  // -26.33, which becomes 333.67 to match an angle from 0 to 360.
  if (yaw < 0) yaw += 360;
  EXPECT_NEAR(std::fmod(close->transform().eulerAngles().y + 360.0, 360.0), yaw, 1e-3);
  Vec3 expected = math::AngleAxis(static_cast<float>(std::fmod(around->revolution(), 360.0)), math::Up()) * Vec3(kRadius, 0, 0);
  EXPECT_LT(glm::length(close->transform().position() - expected), 1e-6 * kRadius * 4);
  // Checked apart from the position, since a body moved by small turns could slowly spiral in or
  // out over so many frames.
  EXPECT_NEAR(glm::length(close->transform().position()), kRadius, 1e-6 * kRadius * 4);
}

}  // namespace
}  // namespace gemar::testing
