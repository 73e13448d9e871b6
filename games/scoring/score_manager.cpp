#include "games/scoring/score_manager.h"

#include "platform/reflect/bind.h"

namespace gemar {

int ScoreManager::score = 0;

void ScoreManager::Bind(TypeBuilder<ScoreManager>& t) { t.Base<Behaviour>(); }

}  // namespace gemar
