// `gemar check` on the explorer: the shipped scene is clean, and a scene with
// one of each fault names the object and the field of every one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/lib/checker.h"
#include "tests/app/scenario_files.h"

namespace gemar::testing {
namespace {

TEST(SolarCheck, EveryFaultIsNamedWithItsObjectAndField) {
  std::ostringstream out;
  EXPECT_EQ(CheckScenes(Fixture("solar"), std::string(GEMAR_SOURCE_DIR) + "/assets", out), 1);
  const char* expected[] = {
      "object \"Mars\": FollowOrbit: earthOffset 9 is outside 1 … 5",
      "object \"Vulcan\": FollowOrbit: orbitToFollow \"Bare\" has no LineRenderer",
      "object \"Flat\": EllipseLineRenderer: segments 0 is below 1",
      "object \"Managers\": PlanetManager: body \"Vulcan\" (tag AstronomicalBody) has no IndividualPlanetData",
      "object \"Managers\": PlanetManager: moon \"Nix\" (tag Satellite) has no parent planet",
      "object \"Mars\": RotateAround: rotationAroundSunDays 0 is not above 0",
      "object \"Managers\": CameraManager.MainCamera: required field is not set",
      "object \"Spare\": ConfigManager: a second ConfigManager in the scene",
      "SwitchToDetailedPlanetView of \"Canvas/Go\" \"Pluto\" names no object",
      "moon label of \"Canvas/Moons\" \"Charon\" names no object",
      "ChangeSatellites on \"Canvas/Moons\" is bound with \"Venus\"",
      "PlanetInfo: body \"Vulcan\" has no text resource resources/Vulcan.txt",
  };
  for (const char* line : expected) EXPECT_THAT(out.str(), ::testing::HasSubstr(line));
}

}  // namespace
}  // namespace gemar::testing
