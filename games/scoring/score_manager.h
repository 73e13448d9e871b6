// The game score manager of every game scene. Its `score` is process-wide: it
// survives scene loads, so the result screen can show it and a level-select
// screen can reset it.
#pragma once

#include "platform/scene/behaviour.h"

namespace gemar {

class ScoreManager : public Behaviour {
 public:
  // The rest of the class (points, lives, hints, the result hand-over) comes with the scoring work.
  static int score;

  static void Bind(TypeBuilder<ScoreManager>& t);
};

}  // namespace gemar
