// The argument of a by-name operation call: nothing, or one bool / int / float /
// string / object. Listener entries, SendMessage and scenario calls carry one.
#pragma once

#include <string>
#include <variant>

#include "platform/scene/object.h"

namespace gemar {

class GameObject;

enum class ArgKind { None, Bool, Int, Float, String, Object };

using Value = std::variant<std::monostate, bool, int, float, std::string, Handle<GameObject>>;

const char* ArgKindName(ArgKind k);

}  // namespace gemar
