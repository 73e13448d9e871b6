// The effect utilities: small particle, sound, movement and material
// behaviours that any scene may carry.
#pragma once

namespace gemar {

class TypeRegistry;
void RegisterEffects(TypeRegistry& registry);

}  // namespace gemar
