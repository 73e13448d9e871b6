// Gem Stack (games/stack/): the block-stacking game on the gem, its skins, its
// home and skins screens, and its save file.
#pragma once

namespace gemar {

class TypeRegistry;
void RegisterStack(TypeRegistry& registry);

}  // namespace gemar
