/*
 * Adds the scoring component types to the type registry, each under a string equal to its class
 * name. ScoreWin comes after the ScoreManager, Timer and ScreenRandomSpawner types that its
 * handles name.
 */
#include "games/scoring/register.h"

#include "games/scoring/hint.h"
#include "games/scoring/life_handler.h"
#include "games/scoring/reward_effects.h"
#include "games/scoring/score.h"
#include "games/scoring/score_manager.h"
#include "games/scoring/score_screen.h"
#include "games/scoring/score_win.h"
#include "games/scoring/screen_random_spawner.h"
#include "games/scoring/spawn_manager.h"
#include "games/scoring/static_value.h"
#include "games/scoring/timer.h"
#include "platform/reflect/bind.h"

namespace gemar {

void RegisterScoring(TypeRegistry& registry) {
  // Referenced types first: the field codecs name them in their messages.
  registry.Add<Hint>("Hint");
  // Hint and ScoreManager hold handles to each other, so one of the two has to be added before the
  // type it names.
  registry.Add<ScoreManager>("ScoreManager");
  registry.Add<LifeHandler>("LifeHandler");
  registry.Add<Timer>("Timer");
  registry.Add<ScreenRandomSpawner>("ScreenRandomSpawner");
  registry.Add<ScoreWin>("ScoreWin");
  registry.Add<ScoreScreen>("ScoreScreen");
  registry.Add<RewardEffects>("RewardEffects");
  registry.Add<StaticValue>("StaticValue");
  registry.Add<SpawnManager>("SpawnManager");
  // Follows SpawnManager, the type of its optional handle.
  registry.Add<Score>("Score");
}

}  // namespace gemar
