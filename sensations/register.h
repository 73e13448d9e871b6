// The creature showcases: button-driven action cycles and automatic cycling on the marker.
#pragma once

namespace gemar {
class TypeRegistry;
void RegisterSensations(TypeRegistry& registry);
}  // namespace gemar
