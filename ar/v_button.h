// vButton: the general press handler of the gem's printed buttons. On a press
// it sends `message` to `receiver`, plays `pressed`, turns `plane` green, hides
// `pointer` and pauses the pressed button for `delayCycle` seconds, and runs the
// `ButtonPress` listeners; a release turns `plane` white. Every reference but
// the list is optional: an unset one skips its step.
#pragma once

#include <string>
#include <vector>

#include "platform/ar/virtual_button.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/listeners.h"

namespace gemar {

class vButton : public Behaviour {
 public:
  Listeners ButtonPress;
  Handle<GameObject> plane;
  Handle<GameObject> pointer;
  Handle<GameObject> receiver;
  std::string message;
  Handle<AudioSource> pressed;
  float delayCycle = 0;

  // `vb` is the object that carries the virtual button.
  void OnButtonPressed(GameObject* vb);
  void OnButtonReleased(GameObject* vb);

  static void Bind(TypeBuilder<vButton>& t);

 protected:
  void Awake() override;
  // Deactivation stops the pointer routines: their pauses end here instead.
  void OnDisable() override;

 private:
  void Press(VirtualButton* vb);
  void Release();
  Routine PointerRoutine(Handle<VirtualButton> vb);
  void EndPause(VirtualButton* vb);
  void SetPlaneColor(Color c);

  std::vector<Handle<VirtualButton>> virtualButtons_;
  std::vector<Handle<VirtualButton>> paused_;
};

}  // namespace gemar
