#include "ar/vbtn.h"

#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

// The four fields are required (`gemar check` names an unset one); at run time
// a missing one skips its own step only.
void vbtn::Start() {
  if (VirtualButton* b = vb.get()) {
    b->AddHandler(this, [this](VirtualButton& v) { OnButtoonPressed(&v.gameObject()); },
                  [this](VirtualButton& v) { OnButtonReleased(&v.gameObject()); });
  } else {
    world().log().Format("vbtn \"{}\": vb is not set: the portal never opens", gameObject().Path());
  }
  if (GameObject* p = portal.get()) p->SetActive(false);
  if (GameObject* o = orb.get()) o->SetActive(true);
  if (AudioSource* s = pressed.get()) s->Play();
}

void vbtn::OnButtoonPressed(GameObject*) { Show(true); }
void vbtn::OnButtonReleased(GameObject*) { Show(false); }

void vbtn::Show(bool held) {
  if (GameObject* o = orb.get()) o->SetActive(!held);
  if (GameObject* p = portal.get()) p->SetActive(held);
}

void vbtn::Bind(TypeBuilder<vbtn>& t) {
  t.Base<Behaviour>()
      .Required("portal", &vbtn::portal)
      .Required("orb", &vbtn::orb)
      .Required("vb", &vbtn::vb)
      .Required("pressed", &vbtn::pressed)
      .Op("OnButtoonPressed", &vbtn::OnButtoonPressed)
      .Op("OnButtonReleased", &vbtn::OnButtonReleased);
}

}  // namespace gemar
