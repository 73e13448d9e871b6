// "Did you mean ...?": the known name nearest to a misspelt one, by edit
// distance (insertions, deletions, substitutions and swaps of neighbours, case
// ignored), for messages about unknown commands, options, types, fields,
// operations and steps.
//   error += DidYouMean(word, {"run", "play", "shot"});  // ` (did you mean "run"?)` or ""
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gemar {

// Edits that turn `a` into `b`, letters compared without case.
int EditDistance(std::string_view a, std::string_view b);

// The nearest known name when it is near enough to be a slip (at most a third
// of the word's letters, and at most 3, are off); "" when none is. The first
// of equally near names wins.
std::string NearestName(std::string_view word, const std::vector<std::string>& known);

// ` (did you mean "NAME"?)`, or "" when no known name is near.
std::string DidYouMean(std::string_view word, const std::vector<std::string>& known);

}  // namespace gemar
