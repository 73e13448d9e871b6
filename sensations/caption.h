// Captions and missing scene references, shared by the creature behaviours.
// A caption is the text of the first Text label in a button's hierarchy; the
// reference reporter writes one log line per behaviour and field that a scene
// left unset, so a broken scene keeps running and says why.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/scene/component.h"

namespace gemar {

class Button;
class Text;

// The button object's own Text first, then its children depth first, inactive
// ones included; nullptr when the hierarchy holds no Text.
Text* CaptionLabel(const Button& button);

// Notes, once per field, that a reference the behaviour needs is missing.
class MissingRefs {
 public:
  // Writes `<Type> on "<object path>": <field> <what>` the first time `field` is reported.
  void Report(const Component& owner, std::string_view field, std::string_view what);
  bool Reported(std::string_view field) const { return reported_.contains(std::string(field)); }

 private:
  std::set<std::string, std::less<>> reported_;
};

// Upper case of an ASCII clip name ("walk" -> "WALK").
std::string UpperCase(std::string_view text);

}  // namespace gemar
