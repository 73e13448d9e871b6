/*
 * Holds an on/off state, mirrors it in a check mark and keeps a group exclusive. Click checks
 * whether the change is allowed and goes through SetIsOn; both setters end in Set. Turning one on
 * makes Set call itself on the group's other lit toggles with the same notify choice.
 */
#include "platform/ui/toggle.h"

#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

void ToggleGroup::Bind(TypeBuilder<ToggleGroup>& t) { t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn);
}

void Toggle::Set(bool on, bool notify) {
  bool changed = on != isOn;
  isOn = on;
  UpdateGraphic();
  if (on && changed) {
    // The others of the group go off first, so their listeners run before this one's.
    if (ToggleGroup* g = group.get()) {
      // The group keeps no member list, so the world's toggles are searched. The nested Set passes
      // false and so does not enter this branch again.
      for (Toggle* other : world().FindObjectsOfType<Toggle>(true))
        if (other != this && other->group.get() == g && other->isOn) other->Set(false, notify);
    }
  }
  if (changed && notify) onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  ToggleGroup* g = group.get();
  // Only a click is refused here; SetIsOn(false) can still leave the group with none on.
  if (isOn && g && !g->allowSwitchOff) return;
  SetIsOn(!isOn);
}

void Toggle::Awake() { UpdateGraphic(); }

void Toggle::Bind(TypeBuilder<Toggle>& t) {
  t.Field("isOn", &Toggle::isOn)
      .Field("interactable", &Toggle::interactable)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Field("graphic", &Toggle::graphic)
      .Field("group", &Toggle::group)
      .Field("boxColor", &Toggle::boxColor)
      .Field("checkColor", &Toggle::checkColor)
      .Op("SetIsOn", &Toggle::SetIsOn)
      .Op("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
      .Op("Click", &Toggle::Click);
}

}  // namespace gemar
