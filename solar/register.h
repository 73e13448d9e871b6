// The solar-system explorer's behaviours (the Earth section's 3D scene).
#pragma once

namespace gemar {

class TypeRegistry;
void RegisterSolar(TypeRegistry& registry);

}  // namespace gemar
