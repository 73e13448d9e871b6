#include "games/scoring/screen_random_spawner.h"

#include "platform/reflect/bind.h"

namespace gemar {

void ScreenRandomSpawner::Bind(TypeBuilder<ScreenRandomSpawner>& t) { t.Base<Behaviour>(); }

}  // namespace gemar
