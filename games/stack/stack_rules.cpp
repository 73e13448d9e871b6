/*
 * Holds the game's arithmetic and the state of one run. DropBlock compares two footprints along
 * the slide axis and yields a kind with the kept and cut-off parts; StackRun::Record takes such a
 * kind and updates height, points and streak. The free functions keep no state. In StackRun the
 * phase decides what counts: Record acts only while Playing, TakeContinue only while a continue is
 * on offer.
 */
#include "games/stack/stack_rules.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace gemar {

DropResult DropBlock(const Footprint& below, const Footprint& moving, int axis, float tolerance) {
  DropResult r;
  float delta = moving.center[axis] - below.center[axis];
  if (std::fabs(delta) <= tolerance) {
    r.kind = DropKind::Perfect;
    // Taking the lower footprint whole discards the small offset, so near misses within the
    // tolerance do not add up over the tower.
    r.kept = below;
    return r;
  }
  // Example: both blocks 0.06 wide, centres 0 and 0.02. The spans are -0.03 to 0.03 and -0.01 to
  // 0.05, so the overlap is -0.01 to 0.03 (centre 0.01, size 0.04) and the cut is 0.03 to 0.05
  // (centre 0.04, size 0.02).
  float b0 = below.center[axis] - below.size[axis] / 2, b1 = below.center[axis] + below.size[axis] / 2;
  float m0 = moving.center[axis] - moving.size[axis] / 2, m1 = moving.center[axis] + moving.size[axis] / 2;
  float lo = std::max(b0, m0), hi = std::min(b1, m1);
  // Negative when the blocks are apart; the small margin also turns a sliver left by float
  // rounding into a miss.
  if (hi - lo <= 1e-6f) {
    r.kind = DropKind::Miss;
    r.cutOff = moving;
    return r;
  }
  r.kind = DropKind::Cut;
  // Starting from the moving block keeps its centre and size on the other axis.
  r.kept = moving;
  r.kept.center[axis] = (lo + hi) / 2;
  r.kept.size[axis] = hi - lo;
  // The overhang is on the side the block slid past the one below.
  float c0 = delta > 0 ? hi : m0, c1 = delta > 0 ? m1 : lo;
  Footprint cut = moving;
  cut.center[axis] = (c0 + c1) / 2;
  cut.size[axis] = c1 - c0;
  r.cutOff = cut;
  return r;
}

Footprint GrowBack(const Footprint& kept, const Footprint& base, int streak, int fromStreak, float growth) {
  if (streak < fromStreak || growth <= 0) return kept;
  Footprint grown = kept;
  // The centre stays, so the block grows evenly to both sides: 0.058 plus 0.003 stops at a base of
  // 0.06.
  for (int a = 0; a < 2; ++a) grown.size[a] = std::min(base.size[a], kept.size[a] + growth);
  return grown;
}

int PointsFor(DropKind kind) {
  switch (kind) {
    case DropKind::Perfect: return 2;
    case DropKind::Cut: return 1;
    case DropKind::Miss: return 0;
  }
  return 0;
}

float SpeedAt(const std::vector<float>& table, int step, int level) {
  if (table.empty()) return 0;
  // Keeps the division and remainder below from using a step of 0, and the index from going
  // negative.
  step = std::max(step, 1);
  level = std::max(level, 0);
  size_t i = static_cast<size_t>(level / step);
  // The last entry has no successor to blend towards; this also covers a table of one entry.
  if (i + 1 >= table.size()) return table.back();
  // Example: step 5, level 7 and entries 0.174 and 0.201 at levels 5 and 10 give t = 0.4 and a
  // speed of 0.1848.
  float t = static_cast<float>(level % step) / static_cast<float>(step);
  return table[i] + (table[i + 1] - table[i]) * t;
}

std::string SpeedTableProblem(const std::vector<float>& table) {
  if (table.empty()) return "is empty";
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i] <= 0) return fmt::format("entry {} is {}; speeds must be above 0", i, table[i]);
    if (i > 0 && table[i] < table[i - 1])
      return fmt::format("entry {} ({}) is below entry {} ({}); speeds must not decrease", i, table[i], i - 1,
                         table[i - 1]);
  }
  return "";
}

// Height and points survive a miss, so a continued run builds on them; only the current streak is
// lost.
void StackRun::Record(DropKind kind) {
  if (phase_ != Phase::Playing) return;
  if (kind == DropKind::Miss) {
    streak_ = 0;
    phase_ = continueUsed_ ? Phase::Ended : Phase::Continue;
    return;
  }
  ++height_;
  points_ += PointsFor(kind);
  streak_ = kind == DropKind::Perfect ? streak_ + 1 : 0;
  longestStreak_ = std::max(longestStreak_, streak_);
}

bool StackRun::TakeContinue() {
  if (phase_ != Phase::Continue) return false;
  // Set when the offer is taken, not at the miss, so that the next miss ends the run.
  continueUsed_ = true;
  phase_ = Phase::Playing;
  return true;
}

bool IsUnlocked(UnlockRule rule, int value, const StackRecord& record) {
  switch (rule) {
    case UnlockRule::Free: return true;
    case UnlockRule::Height: return record.bestHeight >= value;
    case UnlockRule::Points: return record.bestPoints >= value;
    case UnlockRule::PerfectStreak: return record.longestStreak >= value;
    case UnlockRule::Runs: return record.totalRuns >= value;
  }
  return false;
}

std::string RuleText(UnlockRule rule, int value) {
  switch (rule) {
    case UnlockRule::Free: return "Free";
    case UnlockRule::Height: return fmt::format("Reach height {}", value);
    case UnlockRule::Points: return fmt::format("Score {} points", value);
    case UnlockRule::PerfectStreak: return fmt::format("{} perfect in a row", value);
    case UnlockRule::Runs: return fmt::format("Play {} runs", value);
  }
  return "";
}

}  // namespace gemar
