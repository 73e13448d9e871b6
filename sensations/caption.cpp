/*
 * Finds the label that carries a button's caption and upper-cases clip names.
 */
#include "sensations/caption.h"

#include <cctype>

#include "platform/scene/game_object.h"
#include "platform/ui/button.h"

namespace gemar {

Text* CaptionLabel(const Button& button) { return button.gameObject().GetComponentInChildren<Text>(true); }

std::string UpperCase(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char matters because `toupper` is undefined for negative values.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace gemar
