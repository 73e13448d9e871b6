// `gemar check`: loads every scene of the build list without bringing it to life
// and reports loading errors, unset required fields, the types' own rules and
// faults of the list itself; ends with "N scenes checked, M problems".
#pragma once

#include <ostream>
#include <string>

#include "platform/reflect/type_info.h"

namespace gemar {

int CheckScenes(const std::string& scenesDir, const std::string& assetsDir, std::ostream& out);
// The same on a given type registry (tests check with types of their own).
int CheckScenes(const std::string& scenesDir, const std::string& assetsDir, std::ostream& out,
                const TypeRegistry& registry);

}  // namespace gemar
