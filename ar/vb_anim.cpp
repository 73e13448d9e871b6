/*
 * Once a press has shown the flock, nothing here hides it again: a release only writes a log line.
 */
#include "ar/vb_anim.h"

#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

// An unset MFlock is logged once, here; later presses skip the flock silently but still write
// their own line.
void vb_anim::Start() {
  if (GameObject* f = MFlock.get()) f->SetActive(false);
  else world().log().Format("vb_anim \"{}\": MFlock is not set: no flock to show", gameObject().Path());
}

void vb_anim::OnButtonPressed(GameObject*) {
  world().log().Write("pressed!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
  if (GameObject* f = MFlock.get()) f->SetActive(true);
}

void vb_anim::OnButtonReleased(GameObject*) { world().log().Write("released!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"); }

void vb_anim::Bind(TypeBuilder<vb_anim>& t) {
  t.Base<VirtualButtonBroadcaster>()
      .Required("MFlock", &vb_anim::MFlock)
      .Op("OnButtonPressed", &vb_anim::OnButtonPressed)
      .Op("OnButtonReleased", &vb_anim::OnButtonReleased);
}

}  // namespace gemar
