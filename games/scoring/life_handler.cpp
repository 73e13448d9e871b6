/*
 * Counts lives from 0 and rewrites the text after each change; before the first change the widget
 * keeps its scene text. The count has no floor: a decrease from 0 shows -1.
 */
#include "games/scoring/life_handler.h"

#include <fmt/format.h>

#include "platform/reflect/bind.h"

namespace gemar {

void LifeHandler::IncreaseLives() {
  ++lives;
  Show();
}

void LifeHandler::DecreaseLives() {
  --lives;
  Show();
}

void LifeHandler::Show() {
  if (Text* t = livesText.get()) t->text = fmt::format("{}", lives);
  else missing_.Report(*this, "livesText");
}

void LifeHandler::Bind(TypeBuilder<LifeHandler>& t) {
  t.Base<Behaviour>()
      .State("lives", &LifeHandler::lives)
      .Required("livesText", &LifeHandler::livesText)
      .Op("IncreaseLives", &LifeHandler::IncreaseLives)
      .Op("DecreaseLives", &LifeHandler::DecreaseLives);
}

}  // namespace gemar
