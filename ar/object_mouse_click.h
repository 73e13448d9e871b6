// ObjectMouseClick: a tap on the object (pressed and released on its own
// collider) pulses it, growing by about 2 on every axis over 0.5 s and back,
// then flips `showObject` (hidden when the scene starts). Taps during a pulse
// start more routines; they all share the pulse's `time` and its phase (all
// grow, then, once `time` reaches 0.5, all shrink, each flipping at 0), so a
// second tap speeds the pulse up instead of locking it half grown.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"

namespace gemar {

class ObjectMouseClick : public Behaviour {
 public:
  Handle<GameObject> showObject;
  static void Bind(TypeBuilder<ObjectMouseClick>& t);

 protected:
  void Start() override;
  void OnMouseUpAsButton() override;

 private:
  Routine Press();
  float time = 0;
  bool growing = false;
};

}  // namespace gemar
