// Helpers of the drawing tests: play a fixture scenario up to a moment, draw
// the frame offscreen at a small size and look at its pixels, with points
// given in the app's screen pixels or in world space.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/draw/offscreen.h"
#include "app/draw/shot.h"
#include "app/lib/runner.h"
#include "platform/render/camera.h"
#include "platform/run/world.h"

namespace gemar::testing {

inline std::string DrawScenario(const std::string& name) {
  return std::string(GEMAR_SOURCE_DIR) + "/tests/fixtures/draw/scenarios/" + name;
}
inline std::string Assets() { return std::string(GEMAR_SOURCE_DIR) + "/assets"; }

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, Rgb c) { return os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

inline Rgb PixelAt(const Picture& p, int x, int y) {
  x = std::clamp(x, 0, p.width - 1);
  y = std::clamp(y, 0, p.height - 1);
  const uint8_t* px = p.At(x, y);
  return {px[0], px[1], px[2]};
}

// A point of the app's screen (pixels, origin bottom-left) in a picture of the same aspect.
inline Rgb AtScreen(const World& world, const Picture& p, Vec2 screen) {
  float sx = static_cast<float>(p.width) / static_cast<float>(world.options().screenWidth);
  float sy = static_cast<float>(p.height) / static_cast<float>(world.options().screenHeight);
  return PixelAt(p, static_cast<int>(screen.x * sx), p.height - 1 - static_cast<int>(screen.y * sy));
}

inline Rgb AtWorld(const World& world, const Picture& p, Vec3 point) {
  Camera* camera = Camera::main(world);
  if (!camera) return {-1, -1, -1};
  Vec3 s = camera->WorldToScreenPoint(point);
  return AtScreen(world, p, {s.x, s.y});
}

inline bool Near(Rgb a, Rgb b, int tolerance = 12) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Plays `scenario` to `at` seconds, lets `prepare` change the world, draws it at
// width × height and hands the picture to `check` (the world is gone afterwards).
inline void Shoot(const std::string& scenario, double at, int width, int height, const std::function<void(World&)>& prepare,
                  const std::function<void(World&, const Picture&)>& check) {
  std::string error;
  if (!OffscreenContext::Shared(error)) FAIL() << error;
  bool drawn = false;
  RunOptions run;
  run.stopAt = at;
  run.atStop = [&](World& world) {
    if (prepare) prepare(world);
    std::optional<Picture> picture = DrawOffscreen(world, width, height, 0, Assets(), error);
    ASSERT_TRUE(picture) << error;
    drawn = true;
    check(world, *picture);
  };
  std::ostringstream out, err;
  int status = RunScenarioFile(scenario, run, out, err);
  EXPECT_EQ(status, 0) << err.str();
  EXPECT_TRUE(drawn) << "the scenario never reached " << at << " s: " << err.str();
}

}  // namespace gemar::testing
