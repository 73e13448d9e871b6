// The engine's own component types, registered before the app's behaviours.
// Kept at the top of platform/: it names a type of every module, which no one
// module (the frame loop of run/ least of all) should have to know.
#pragma once

namespace gemar {
class TypeRegistry;
void RegisterPlatform(TypeRegistry& registry);
}  // namespace gemar
