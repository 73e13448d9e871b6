// Every component type of the app, engine and behaviours, in one registry.
#pragma once

#include "platform/reflect/type_info.h"

namespace gemar {
void RegisterAll(TypeRegistry& registry);
// The registry of the whole app, built once.
const TypeRegistry& AppRegistry();
}  // namespace gemar
