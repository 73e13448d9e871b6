/*
 * Counts points, shows them with a prefix and asks a SpawnManager for balls at certain values.
 * Only increases run that check by themselves; DecreaseHitCount just lowers and shows.
 */
#include "games/scoring/score.h"

#include <fmt/format.h>

#include "games/scoring/spawn_manager.h"
#include "platform/reflect/bind.h"

namespace gemar {

void Score::IncreaseScore() {
  ++value;
  ShowValue();
  if (spawnManager) CheckMod();
}

void Score::DecreaseHitCount() {
  --value;
  ShowValue();
}

// A `modValue` of 0 turns spawning off and would otherwise divide by zero. Starting from 5, value
// 5 spawns and moves it to 10, then value 10 moves it to 15.
void Score::CheckMod() {
  if (modValue == 0 || value % modValue != 0) return;
  modValue += kModStep;
  if (SpawnManager* s = spawnManager.get()) s->SpawnThreeBalls();
}

void Score::ShowValue() {
  if (Text* t = scoreText.get()) t->text = fmt::format("{}: {}", scorePrefix, value);
  else missing_.Report(*this, "scoreText");
}

void Score::Bind(TypeBuilder<Score>& t) {
  t.Base<Behaviour>()
      .State("value", &Score::value)
      .Field("scorePrefix", &Score::scorePrefix)
      .Required("scoreText", &Score::scoreText)
      .Field("modValue", &Score::modValue)
      .Field("spawnManager", &Score::spawnManager)
      .Op("IncreaseScore", &Score::IncreaseScore)
      .Op("DecreaseHitCount", &Score::DecreaseHitCount)
      .Op("CheckMod", &Score::CheckMod);
}

}  // namespace gemar
