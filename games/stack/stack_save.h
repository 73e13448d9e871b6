// The Gem Stack save file, "gem-stack.save" in the app's data folder: best
// height and points, total runs, longest perfect streak, unlocked and chosen
// skins (docs/save-file.md). Loading never fails: a missing file starts fresh,
// a damaged one is kept aside, logged, and play starts fresh.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "games/stack/stack_rules.h"

namespace gemar {

class World;

inline constexpr int kStackSaveVersion = 1;
inline constexpr const char* kStackSaveFile = "gem-stack.save";

struct StackProgress : StackRecord {
  std::vector<std::string> unlockedSkins;
  std::string chosenSkin;

  bool HasSkin(std::string_view name) const;
};

// The file's bytes: the fields as YAML, then a last line with the checksum of
// everything before it, so that a cut-off or altered file is told apart.
// (`version` is for tests that make a newer app's file.)
std::string EncodeProgress(const StackProgress& p, int version = kStackSaveVersion);
// "" when `bytes` is a complete save of this version or an older one; else
// what is wrong with it (`out` is then untouched).
std::string DecodeProgress(std::string_view bytes, StackProgress& out);

// The player's progress from the data folder; a file that cannot be used is
// renamed aside with the suffix "damaged" and logged with its path and reason.
StackProgress LoadProgress(World& world);
// Writes it atomically (traced as `save`); a failure is logged and play goes on.
bool SaveProgress(World& world, const StackProgress& p);

}  // namespace gemar
