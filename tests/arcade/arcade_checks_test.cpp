// What `gemar check` says about the ski run's behaviours: a gem collector needs
// one entry per colour in each of its arrays, an indicator its Image.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "games/arcade/gem_collector.h"
#include "games/arcade/gem_status_cirlec.h"
#include "platform/ui/canvas.h"
#include "tests/support/check_problems.h"
#include "tests/arcade/arcade_world.h"

namespace gemar::testing {
namespace {

TEST(ArcadeChecks, AGemCollectorNeedsFourOfEach) {
  ArcadeWorld w;
  auto* c = w.Add<GemCollector>(w.Make("Collector"));
  c->counters = {0, 0, 0};
  c->targets = {w.Make("A"), w.Make("B"), w.Make("C"), w.Make("D")};
  EXPECT_THAT(Check(*c), ::testing::ElementsAre("counters has 3 entries; it needs one per colour (4)",
                                                "statusCirlecs has 0 entries; it needs one per colour (4)"));
}

TEST(ArcadeChecks, AnIndicatorNeedsItsImage) {
  ArcadeWorld w;
  auto* bare = w.Add<GemStatusCirlec>(w.Make("Bare"));
  EXPECT_THAT(Check(*bare), ::testing::ElementsAre("needs an Image on its own object"));
  GameObject* shown = w.Make("Shown");
  w.Add<Image>(shown);
  EXPECT_TRUE(Check(*w.Add<GemStatusCirlec>(shown)).empty());
}

}  // namespace
}  // namespace gemar::testing
