// Buttons: a click listener list (filled in the scene and at run time), an
// interactable flag and the colours of the normal and pressed looks. The event
// system presses and clicks them; Press() is the same click from code.
#pragma once

#include "platform/scene/listeners.h"
#include "platform/ui/canvas.h"

namespace gemar {

class Button : public Component {
 public:
  bool interactable = true;
  Listeners onClick;
  Color normalColor{1, 1, 1, 1};
  // A button left at the default pressed colour darkens by the style's amount when drawn.
  static constexpr Color kDefaultPressedColor{0.78f, 0.78f, 0.78f, 1};
  Color pressedColor = kDefaultPressedColor;

  // Clicks the button when it is interactable, enabled and on an active object.
  void Press();
  bool pressed() const { return pressed_; }
  static void Bind(TypeBuilder<Button>& t);

 private:
  friend class EventSystem;
  bool pressed_ = false;
};

}  // namespace gemar
