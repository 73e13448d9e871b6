// The rules of Gem Stack as tables: the cut of a dropped block on both axes
// and both sides, exact edges, the tolerance, misses; the streak and its
// grow-back; points; the speed table; the one continue of a run; unlocks.
#include <gtest/gtest.h>

#include "games/stack/stack_rules.h"

namespace gemar::testing {
namespace {

constexpr float kEps = 1e-6f;
const Footprint kBase{{0, 0}, {0.06f, 0.06f}};

Footprint Shifted(const Footprint& f, int axis, float by) {
  Footprint m = f;
  m.center[axis] += by;
  return m;
}

struct CutCase {
  const char* name;
  Footprint below;
  int axis;
  float offset;  // of the moving block from the one below, along `axis`
  DropKind kind;
  float keptCenter, keptSize;  // along `axis`
  float cutCenter, cutSize;  // the falling part (the whole block on a miss)
};

TEST(StackRules, ADropIsCutAgainstTheBlockBelow) {
  const Footprint small{{0.01f, -0.01f}, {0.04f, 0.05f}};
  const CutCase cases[] = {
      {"overhang right on x", kBase, 0, 0.02f, DropKind::Cut, 0.01f, 0.04f, 0.04f, 0.02f},
      {"overhang left on x", kBase, 0, -0.02f, DropKind::Cut, -0.01f, 0.04f, -0.04f, 0.02f},
      {"overhang far on z", kBase, 1, 0.05f, DropKind::Cut, 0.025f, 0.01f, 0.055f, 0.05f},
      {"overhang near on z", kBase, 1, -0.01f, DropKind::Cut, -0.005f, 0.05f, -0.035f, 0.01f},
      {"on a smaller, shifted block", small, 0, 0.01f, DropKind::Cut, 0.015f, 0.03f, 0.035f, 0.01f},
      {"on a smaller block along z", small, 1, -0.02f, DropKind::Cut, -0.02f, 0.03f, -0.045f, 0.02f},
      {"just inside the tolerance", kBase, 0, 0.004f, DropKind::Perfect, 0, 0.06f, 0, 0},
      {"inside the tolerance, other side", kBase, 1, -0.0039f, DropKind::Perfect, 0, 0.06f, 0, 0},
      {"just outside the tolerance", kBase, 0, 0.0045f, DropKind::Cut, 0.00225f, 0.0555f, 0.03225f, 0.0045f},
      {"exactly on the edge", kBase, 0, 0.06f, DropKind::Miss, 0, 0, 0.06f, 0.06f},
      {"exactly on the far edge along z", kBase, 1, -0.06f, DropKind::Miss, 0, 0, -0.06f, 0.06f},
      {"clear past the block", kBase, 0, 0.08f, DropKind::Miss, 0, 0, 0.08f, 0.06f},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    Footprint moving = Shifted(c.below, c.axis, c.offset);
    moving.size = c.below.size;
    DropResult r = DropBlock(c.below, moving, c.axis, 0.004f);
    ASSERT_EQ(r.kind, c.kind);
    int other = 1 - c.axis;
    if (c.kind == DropKind::Perfect) {
      // Snaps exactly onto the block below.
      EXPECT_EQ(r.kept.center, c.below.center);
      EXPECT_EQ(r.kept.size, c.below.size);
      EXPECT_FALSE(r.cutOff);
      continue;
    }
    ASSERT_TRUE(r.cutOff);
    EXPECT_NEAR(r.cutOff->center[c.axis], c.cutCenter, kEps);
    EXPECT_NEAR(r.cutOff->size[c.axis], c.cutSize, kEps);
    EXPECT_NEAR(r.cutOff->size[other], c.below.size[other], kEps);
    if (c.kind == DropKind::Cut) {
      EXPECT_NEAR(r.kept.center[c.axis], c.keptCenter, kEps);
      EXPECT_NEAR(r.kept.size[c.axis], c.keptSize, kEps);
      // The other axis is untouched, and kept + cut-off add up to the block.
      EXPECT_NEAR(r.kept.center[other], c.below.center[other], kEps);
      EXPECT_NEAR(r.kept.size[other], c.below.size[other], kEps);
      EXPECT_NEAR(r.kept.size[c.axis] + r.cutOff->size[c.axis], moving.size[c.axis], kEps);
    }
  }
}

TEST(StackRules, AZeroToleranceOnlyTakesAnExactDrop) {
  EXPECT_EQ(DropBlock(kBase, kBase, 0, 0).kind, DropKind::Perfect);
  EXPECT_EQ(DropBlock(kBase, Shifted(kBase, 0, 0.0001f), 0, 0).kind, DropKind::Cut);
}

TEST(StackRules, StreakPointsAndGrowBack) {
  struct Case {
    std::vector<DropKind> drops;
    int height, points, streak, longest;
  };
  using enum DropKind;
  const Case cases[] = {
      {{Perfect, Perfect, Perfect}, 3, 6, 3, 3},
      {{Cut, Perfect, Cut}, 3, 4, 0, 1},
      {{Perfect, Perfect, Cut, Perfect}, 4, 7, 1, 2},
      {{Perfect, Perfect, Miss}, 2, 4, 0, 2},  // a miss breaks the streak and adds nothing
  };
  for (const Case& c : cases) {
    StackRun run;
    for (DropKind k : c.drops) run.Record(k);
    EXPECT_EQ(run.height(), c.height);
    EXPECT_EQ(run.points(), c.points);
    EXPECT_EQ(run.streak(), c.streak);
    EXPECT_EQ(run.longestStreak(), c.longest);
  }
  EXPECT_EQ(PointsFor(Perfect), 2);
  EXPECT_EQ(PointsFor(Cut), 1);
  EXPECT_EQ(PointsFor(Miss), 0);

  const Footprint cut{{0.01f, 0}, {0.04f, 0.059f}};
  EXPECT_EQ(GrowBack(cut, kBase, 2, 3, 0.003f).size, cut.size);  // not yet the third in a row
  Footprint grown = GrowBack(cut, kBase, 3, 3, 0.003f);
  EXPECT_NEAR(grown.size.x, 0.043f, kEps);
  EXPECT_NEAR(grown.size.y, 0.06f, kEps);  // never past the base size
  EXPECT_EQ(grown.center, cut.center);
  EXPECT_EQ(GrowBack(kBase, kBase, 9, 3, 0.003f).size, kBase.size);
}

TEST(StackRules, TheSpeedTableRisesToItsCap) {
  const std::vector<float> table{0.15f, 0.2f, 0.3f};
  struct Case {
    int level;
    float speed;
  } cases[] = {{0, 0.15f}, {2, 0.17f}, {5, 0.2f}, {7, 0.24f}, {10, 0.3f}, {11, 0.3f}, {500, 0.3f}, {-3, 0.15f}};
  for (auto c : cases) EXPECT_NEAR(SpeedAt(table, 5, c.level), c.speed, 1e-5f) << "level " << c.level;
  EXPECT_FLOAT_EQ(SpeedAt({0.2f}, 5, 40), 0.2f);
  EXPECT_FLOAT_EQ(SpeedAt({}, 5, 3), 0);
  EXPECT_FLOAT_EQ(SpeedAt(table, 0, 1), 0.2f);  // a step below 1 counts as 1

  EXPECT_EQ(SpeedTableProblem(table), "");
  EXPECT_EQ(SpeedTableProblem({0.2f, 0.2f}), "");  // a plateau is fine
  EXPECT_EQ(SpeedTableProblem({}), "is empty");
  EXPECT_NE(SpeedTableProblem({0.2f, 0.1f}).find("entry 1 (0.1) is below entry 0"), std::string::npos);
  EXPECT_NE(SpeedTableProblem({0, 0.1f}).find("entry 0 is 0"), std::string::npos);
}

TEST(StackRules, ARunHasOneContinue) {
  StackRun run;
  EXPECT_FALSE(run.TakeContinue());  // nothing to continue from
  run.Record(DropKind::Perfect);
  run.Record(DropKind::Miss);
  EXPECT_EQ(run.phase(), StackRun::Phase::Continue);
  run.Record(DropKind::Perfect);  // no drops while the continue screen is up
  EXPECT_EQ(run.height(), 1);
  EXPECT_TRUE(run.TakeContinue());
  EXPECT_FALSE(run.TakeContinue());
  EXPECT_EQ(run.phase(), StackRun::Phase::Playing);
  run.Record(DropKind::Cut);
  run.Record(DropKind::Miss);
  EXPECT_EQ(run.phase(), StackRun::Phase::Ended);  // the second miss ends it
  EXPECT_FALSE(run.TakeContinue());
  EXPECT_EQ(run.height(), 2);

  StackRun declined;
  declined.Record(DropKind::Miss);
  declined.End();
  EXPECT_EQ(declined.phase(), StackRun::Phase::Ended);
  EXPECT_FALSE(declined.TakeContinue());
}

TEST(StackRules, UnlockRules) {
  StackRecord r{.bestHeight = 12, .bestPoints = 20, .totalRuns = 9, .longestStreak = 5};
  struct Case {
    UnlockRule rule;
    int value;
    bool unlocked;
    const char* text;
  } cases[] = {
      {UnlockRule::Free, 0, true, "Free"},
      {UnlockRule::Height, 10, true, "Reach height 10"},
      {UnlockRule::Height, 25, false, "Reach height 25"},
      {UnlockRule::Points, 20, true, "Score 20 points"},
      {UnlockRule::PerfectStreak, 5, true, "5 perfect in a row"},
      {UnlockRule::PerfectStreak, 6, false, "6 perfect in a row"},
      {UnlockRule::Runs, 10, false, "Play 10 runs"},
      {UnlockRule::Runs, 9, true, "Play 9 runs"},
  };
  for (auto c : cases) {
    EXPECT_EQ(IsUnlocked(c.rule, c.value, r), c.unlocked) << c.text;
    EXPECT_EQ(RuleText(c.rule, c.value), c.text);
  }
}

}  // namespace
}  // namespace gemar::testing
