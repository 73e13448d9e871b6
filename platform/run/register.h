// The engine's own component types, registered before the app's behaviours.
#pragma once

namespace gemar {
class TypeRegistry;
void RegisterPlatform(TypeRegistry& registry);
}  // namespace gemar
