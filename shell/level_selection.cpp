/*
 * Clears the shared score when the screen starts, and passes a button's number on unchanged as the
 * build index to load.
 */
#include "shell/level_selection.h"

#include "games/scoring/score_manager.h"
#include "platform/reflect/bind.h"
#include "shell/scene_nav.h"

namespace gemar {

void LevelSelection::Start() { ScoreManager::score = 0; }
void LevelSelection::SelectLevel(int id) { LoadBuildIndex(*this, id); }

void LevelSelection::Bind(TypeBuilder<LevelSelection>& t) {
  t.Base<Behaviour>().Op("SelectLevel", &LevelSelection::SelectLevel);
}

}  // namespace gemar
