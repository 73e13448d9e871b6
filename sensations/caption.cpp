#include "sensations/caption.h"

#include <cctype>

#include "platform/reflect/type_info.h"
#include "platform/run/world.h"
#include "platform/ui/button.h"

namespace gemar {

Text* CaptionLabel(const Button& button) { return button.gameObject().GetComponentInChildren<Text>(true); }

void MissingRefs::Report(const Component& owner, std::string_view field, std::string_view what) {
  if (!reported_.emplace(field).second) return;
  owner.world().log().Format("{} on \"{}\": {} {}", owner.type().name, owner.gameObject().Path(), field, what);
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace gemar
