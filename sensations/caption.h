// Captions, shared by the creature behaviours: a caption is the text of the
// first Text label in a button's hierarchy. Missing scene references are
// reported through MissingRefs, which this header brings along.
#pragma once

#include <string>
#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class Button;
class Text;

// The button object's own Text first, then its children depth first, inactive
// ones included; nullptr when the hierarchy holds no Text.
Text* CaptionLabel(const Button& button);

// Upper case of an ASCII clip name ("walk" -> "WALK").
std::string UpperCase(std::string_view text);

}  // namespace gemar
