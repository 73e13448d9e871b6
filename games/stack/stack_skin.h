// A look of the Gem Stack tower: a colour ramp that the blocks follow as the
// tower grows, how much they glow, a pattern, the colour of the tower's base,
// and the rule that unlocks it. The app's skins are the children of the
// StackSkins prefab, shared by the game, its home and its skins screen.
#pragma once

#include <string>
#include <vector>

#include "games/stack/stack_rules.h"
#include "platform/reflect/codec.h"
#include "platform/scene/behaviour.h"

namespace gemar {

// Stripes darken every other block; Speckled shifts each block's brightness a
// little at random (the app's seeded generator, so a run replays exactly).
enum class StackPattern { Plain, Stripes, Speckled };
template <>
struct EnumNames<StackPattern> {
  static constexpr std::pair<StackPattern, const char*> names[] = {
      {StackPattern::Plain, "Plain"}, {StackPattern::Stripes, "Stripes"}, {StackPattern::Speckled, "Speckled"}};
};
template <>
struct EnumNames<UnlockRule> {
  static constexpr std::pair<UnlockRule, const char*> names[] = {{UnlockRule::Free, "Free"},
                                                                 {UnlockRule::Height, "Height"},
                                                                 {UnlockRule::Points, "Points"},
                                                                 {UnlockRule::PerfectStreak, "PerfectStreak"},
                                                                 {UnlockRule::Runs, "Runs"}};
};

class StackSkin : public Behaviour {
 public:
  std::string skinName;
  std::vector<Color> colors;  // the ramp, bottom to top; at least one
  int rampLength = 20;        // levels from the first colour to the last; then it starts again
  float emission = 0;         // the share of its colour a block glows with (0…1)
  StackPattern pattern = StackPattern::Plain;
  Color baseColor{0.2f, 0.2f, 0.25f, 1};
  UnlockRule unlockRule = UnlockRule::Free;
  int unlockValue = 0;

  // A block's colour at a level; `jitter` (-1…1) is the Speckled shift.
  Color BlockColor(int level, float jitter) const;
  bool Usable() const { return !colors.empty(); }
  std::string Rule() const { return RuleText(unlockRule, unlockValue); }

  static void Bind(TypeBuilder<StackSkin>& t);
};

}  // namespace gemar
