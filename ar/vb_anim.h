// vb_anim: the tracker's stock virtual-button reaction (it broadcasts the
// press and release over its object) plus a flock, `MFlock`, hidden when it
// starts and shown by OnButtonPressed. Its two operations are reached only
// where a scene binds them (a vButton's ButtonPress list, say): the stock
// reaction does not call them.
#pragma once

#include "platform/ar/virtual_button_broadcaster.h"
#include "platform/scene/game_object.h"

namespace gemar {

class vb_anim : public VirtualButtonBroadcaster {
 public:
  Handle<GameObject> MFlock;

  // `vb` is the object that carries the virtual button.
  void OnButtonPressed(GameObject* vb);
  void OnButtonReleased(GameObject* vb);

  static void Bind(TypeBuilder<vb_anim>& t);

 protected:
  void Start() override;
};

}  // namespace gemar
