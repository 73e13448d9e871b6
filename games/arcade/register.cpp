#include "games/arcade/register.h"

#include "games/arcade/score.h"
#include "games/arcade/spawn_manager.h"
#include "platform/reflect/bind.h"

namespace gemar {

void RegisterArcade(TypeRegistry& registry) {
  registry.Add<SpawnManager>("SpawnManager");
  registry.Add<Score>("Score");
}

}  // namespace gemar
