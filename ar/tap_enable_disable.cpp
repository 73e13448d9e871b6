/*
 * Start lists the object's direct children once, and Update calls ShowNew when a press is released
 * while no on-screen control is selected.
 */
#include "ar/tap_enable_disable.h"

#include "platform/input/input.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "platform/ui/event_system.h"

namespace gemar {

void TapEnableDisable::Start() {
  showItem.clear();
  for (Transform* child : transform().children()) showItem.emplace_back(&child->gameObject());
}

void TapEnableDisable::Update() {
  if (!world().ui().currentSelectedGameObject() && world().input().PrimaryReleasedThisFrame()) ShowNew();
}

void TapEnableDisable::ShowNew() {
  if (showItem.empty()) return;
  // From -1 the first tap gives child 0; with three children, 2 + 1 = 3 wraps to 0.
  counter = counter + 1;
  if (counter >= static_cast<int>(showItem.size())) counter = 0;
  // Hides all of them, since the scene may start with several active.
  for (auto& item : showItem)
    if (GameObject* obj = item.get()) obj->SetActive(false);
  if (GameObject* obj = showItem[static_cast<size_t>(counter)].get()) obj->SetActive(true);
}

void TapEnableDisable::Bind(TypeBuilder<TapEnableDisable>& t) {
  t.Base<Behaviour>().State("showItem", &TapEnableDisable::showItem).State("counter", &TapEnableDisable::counter);
}

}  // namespace gemar
