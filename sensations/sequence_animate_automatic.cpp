/*
 * Shows or hides its own object according to a step id, and sets an optional second object the
 * opposite way. Start leaves the object hidden, and Check then picks Show or Hide for each id it
 * is given.
 */
#include "sensations/sequence_animate_automatic.h"

#include "platform/reflect/bind.h"

namespace gemar {

// Leaves objectToHide as it is until the first Show or Hide.
void SequenceAnimateAutomatic::Start() { gameObject().SetActive(false); }

void SequenceAnimateAutomatic::Check(int id) {
  if (id == activationId) Show();
  else Hide();
}

void SequenceAnimateAutomatic::Show() {
  gameObject().SetActive(true);
  if (GameObject* other = objectToHide.get()) other->SetActive(false);
}

void SequenceAnimateAutomatic::Hide() {
  gameObject().SetActive(false);
  if (GameObject* other = objectToHide.get()) other->SetActive(true);
}

void SequenceAnimateAutomatic::Bind(TypeBuilder<SequenceAnimateAutomatic>& t) {
  t.Base<Behaviour>()
      .Field("activationId", &SequenceAnimateAutomatic::activationId)
      .Field("objectToHide", &SequenceAnimateAutomatic::objectToHide)
      .Op("Check", &SequenceAnimateAutomatic::Check)
      .Op("Show", &SequenceAnimateAutomatic::Show)
      .Op("Hide", &SequenceAnimateAutomatic::Hide);
}

}  // namespace gemar
