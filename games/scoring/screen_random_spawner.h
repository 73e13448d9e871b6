// The random screen spawner of the dragon game, declared here so that the win
// check can hold and turn off a reference to it. The dragon game gives it its
// behaviour; until then it spawns nothing.
#pragma once

#include "platform/scene/behaviour.h"

namespace gemar {

class ScreenRandomSpawner : public Behaviour {
 public:
  static void Bind(TypeBuilder<ScreenRandomSpawner>& t);
};

}  // namespace gemar
