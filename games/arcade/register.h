// The arcade mini-games: the ski run and its gem collector, the arcade score
// counter and the random spawner in front of the camera.
#pragma once

namespace gemar {

class TypeRegistry;
void RegisterArcade(TypeRegistry& registry);

}  // namespace gemar
