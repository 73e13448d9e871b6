// The rules of Gem Stack, apart from any scene so that they can be tested as
// tables: how a dropped block is cut against the one below, the perfect
// streak and its grow-back, points, the speed table, the one continue of a
// run, and the rules that unlock skins.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace gemar {

// A block seen from above: its centre and size on the gem's x and z axes
// (metres; `.x` is x, `.y` is z).
struct Footprint {
  Vec2 center{0, 0};
  Vec2 size{0, 0};
};

enum class DropKind { Perfect, Cut, Miss };

struct DropResult {
  DropKind kind = DropKind::Miss;
  Footprint kept;                  // the new top (Perfect, Cut)
  std::optional<Footprint> cutOff; // the part that falls away (Cut; the whole block on a Miss)
};

// Drops `moving` onto `below`, sliding along `axis` (0 = x, 1 = z). Within
// `tolerance` of the block below it snaps onto it exactly (perfect); with no
// overlap left (an exact edge included) it is a miss; otherwise the overhang
// is cut off and the overlap stays.
DropResult DropBlock(const Footprint& below, const Footprint& moving, int axis, float tolerance);

// The grow-back of a perfect streak: from `fromStreak` perfect drops in a row,
// each perfect block grows by `growth` on both axes, up to `base`'s size.
Footprint GrowBack(const Footprint& kept, const Footprint& base, int streak, int fromStreak, float growth);

// 1 point a block, 1 more when perfect, none for a miss.
int PointsFor(DropKind kind);

// The slide speed at a level: `table` holds the speeds at levels 0, `step`,
// 2 `step` ... with straight lines between them; past its end the last entry
// is the cap. An empty table gives 0.
float SpeedAt(const std::vector<float>& table, int step, int level);
// What is wrong with a speed table ("" when it is usable).
std::string SpeedTableProblem(const std::vector<float>& table);

// One run from the first block to the end panel: the height, the points, the
// streak, and whether the one continue has been used.
class StackRun {
 public:
  enum class Phase { Playing, Continue, Ended };

  // A drop that stayed on the tower (Perfect or Cut) or a Miss. A miss offers
  // the continue the first time and ends the run the second time.
  void Record(DropKind kind);
  // Takes the continue that a miss offered; false when there was none.
  bool TakeContinue();
  // The continue was declined or ran out.
  void End() { phase_ = Phase::Ended; }

  Phase phase() const { return phase_; }
  int height() const { return height_; }
  int points() const { return points_; }
  int streak() const { return streak_; }
  int longestStreak() const { return longestStreak_; }
  bool continueUsed() const { return continueUsed_; }

 private:
  Phase phase_ = Phase::Playing;
  int height_ = 0;
  int points_ = 0;
  int streak_ = 0;
  int longestStreak_ = 0;
  bool continueUsed_ = false;
};

// What a player has done over every run, as far as skins care.
struct StackRecord {
  int bestHeight = 0;
  int bestPoints = 0;
  int totalRuns = 0;
  int longestStreak = 0;
};

// How a skin is unlocked: free, or by reaching a value.
enum class UnlockRule { Free, Height, Points, PerfectStreak, Runs };

bool IsUnlocked(UnlockRule rule, int value, const StackRecord& record);
// The rule as shown on a locked skin's card: "Reach height 10".
std::string RuleText(UnlockRule rule, int value);

}  // namespace gemar
