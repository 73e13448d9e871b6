#include "games/scoring/register.h"

#include "games/scoring/score_manager.h"
#include "platform/reflect/bind.h"

namespace gemar {

void RegisterScoring(TypeRegistry& registry) { registry.Add<ScoreManager>("ScoreManager"); }

}  // namespace gemar
