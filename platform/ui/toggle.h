// An on/off switch: a click through the event system flips isOn (when
// interactable); onValueChanged hears the new state, only when it changes.
// `graphic` is the check mark, shown only while on; without one the drawer
// paints its own box and mark. Toggles of one ToggleGroup are exclusive.
// The object needs a Graphic (an Image) to catch the pointer.
#pragma once

#include "platform/ui/canvas.h"
#include "platform/ui/value_listeners.h"

namespace gemar {

class Toggle;

// At most one toggle of the group is on; with allowSwitchOff false, clicking
// the one that is on leaves it on.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  static void Bind(TypeBuilder<ToggleGroup>& t);
};

class Toggle : public Component {
 public:
  bool isOn = false;
  bool interactable = true;
  ValueListeners<bool> onValueChanged;
  Handle<Graphic> graphic;
  Handle<ToggleGroup> group;
  Color boxColor{1, 1, 1, 1};
  Color checkColor{0.22f, 0.55f, 0.95f, 1};

  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  // What a click does: flips the state, as the group allows.
  void Click();

  void Awake() override;
  static void Bind(TypeBuilder<Toggle>& t);

 private:
  void Set(bool on, bool notify);
  void UpdateGraphic();
};

}  // namespace gemar
