// The catch-the-butterflies game's behaviours: the catcher and its flower, the
// bug swarm and the gem's spawners.
#pragma once

namespace gemar {

class TypeRegistry;
void RegisterButterflies(TypeRegistry& registry);

}  // namespace gemar
