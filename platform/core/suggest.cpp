/*
 * Measures a word against each known name, keeps the closest within a limit and wraps it as a
 * message suffix, which is empty when nothing qualifies.
 */
#include "platform/core/suggest.h"

#include <algorithm>
#include <cctype>

namespace gemar {

int EditDistance(std::string_view a, std::string_view b) {
  auto same = [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  };
  // Optimal string alignment: three rows of the usual table.
  std::vector<int> twoBack(b.size() + 1), back(b.size() + 1), row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) back[j] = static_cast<int>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      int cost = same(a[i - 1], b[j - 1]) ? 0 : 1;
      row[j] = std::min({back[j] + 1, row[j - 1] + 1, back[j - 1] + cost});
      // A swap of neighbours costs one edit instead of two, as from "prnit" to "print".
      if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
        row[j] = std::min(row[j], twoBack[j - 2] + 1);
    }
    // The two swaps rotate the rows without copying; the oldest becomes scratch space.
    std::swap(twoBack, back);
    std::swap(back, row);
  }
  return back[b.size()];
}

std::string NearestName(std::string_view word, const std::vector<std::string>& known) {
  // Words of up to 5 letters allow one edit, 6 to 8 two, and longer ones three.
  int limit = std::min(3, std::max(1, static_cast<int>(word.size()) / 3));
  const std::string* best = nullptr;
  int bestDistance = limit + 1;
  for (const std::string& name : known) {
    // Only an identical spelling is skipped; a name differing just in case has distance 0 and is
    // suggested.
    if (name == word) continue;
    int d = EditDistance(word, name);
    if (d < bestDistance) {
      bestDistance = d;
      best = &name;
    }
  }
  return best ? *best : std::string();
}

std::string DidYouMean(std::string_view word, const std::vector<std::string>& known) {
  std::string near = NearestName(word, known);
  return near.empty() ? "" : " (did you mean \"" + near + "\"?)";
}

}  // namespace gemar
