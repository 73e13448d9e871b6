// The electric-water and ice games' behaviours, registered into the app's type registry.
#pragma once

namespace gemar {

class TypeRegistry;
void RegisterWater(TypeRegistry& registry);

}  // namespace gemar
