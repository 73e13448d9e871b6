/*
 * Hides the tip at start, shows it on the first ShowHint and schedules HideHint to take it away.
 * HideHint leaves `hintShown` set, so later calls do nothing.
 */
#include "games/scoring/hint.h"

#include "games/scoring/score_manager.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

void Hint::Start() {
  scoreManager = world().FindObjectOfType<ScoreManager>();
  HideHint();
}

void Hint::ShowHint() {
  if (hintShown) return;
  // Set before the text is looked up, so an unset `hintText` also uses up the single showing.
  hintShown = true;
  if (Text* t = hintText.get()) t->SetEnabled(true);
  else missing_.Report(*this, "hintText");
  Invoke("HideHint", kShownSeconds);
}

void Hint::HideHint() {
  if (Text* t = hintText.get()) t->SetEnabled(false);
  else missing_.Report(*this, "hintText");
}

void Hint::Bind(TypeBuilder<Hint>& t) {
  t.Base<Behaviour>()
      .State("scoreManager", &Hint::scoreManager)
      .Required("hintText", &Hint::hintText)
      .State("hintShown", &Hint::hintShown)
      .Op("ShowHint", &Hint::ShowHint)
      .Op("HideHint", &Hint::HideHint);
}

}  // namespace gemar
