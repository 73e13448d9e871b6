// vbtn: swaps an orb for a portal while one virtual button is held. The orb
// shows and the portal hides when it starts (with the `pressed` sound, once);
// a press hides the orb and shows the portal, a release the reverse.
#pragma once

#include "platform/ar/virtual_button.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"

namespace gemar {

class vbtn : public Behaviour {
 public:
  Handle<GameObject> portal;
  Handle<GameObject> orb;
  Handle<VirtualButton> vb;
  Handle<AudioSource> pressed;

  void OnButtoonPressed(GameObject* vb);
  void OnButtonReleased(GameObject* vb);

  static void Bind(TypeBuilder<vbtn>& t);

 protected:
  void Start() override;

 private:
  void Show(bool held);
};

}  // namespace gemar
