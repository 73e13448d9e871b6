// The app shell: scene navigation behaviours of the hub and section screens.
#pragma once

namespace gemar {
class TypeRegistry;
void RegisterShell(TypeRegistry& registry);
}  // namespace gemar
