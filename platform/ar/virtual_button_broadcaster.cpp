/*
 * Relays the virtual buttons under its object as broadcast messages and swaps the material of a
 * button's renderer while it is pressed. Awake hooks the buttons up; a press saves the look and a
 * release restores it, then broadcasts at once or after releaseDelay.
 */
#include "platform/ar/virtual_button_broadcaster.h"

#include "platform/reflect/bind.h"
#include "platform/render/renderer.h"
#include "platform/run/world.h"
#include "platform/scene/game_object.h"

namespace gemar {

void VirtualButtonBroadcaster::Awake() {
  // Buttons are looked up only here, so one added later is not relayed. Passing `this` as owner
  // ends the handlers with this component, which the lambdas capture.
  for (VirtualButton* vb : gameObject().GetComponentsInChildren<VirtualButton>(false))
    vb->AddHandler(this, [this](VirtualButton& b) { ButtonPressed(b); }, [this](VirtualButton& b) { ButtonReleased(b); });
}

void VirtualButtonBroadcaster::ButtonPressed(VirtualButton& vb) {
  world().log().Format("OnButtonPressed: {}", vb.buttonName);
  if (Renderer* r = vb.gameObject().GetComponent<Renderer>()) {
    // try_emplace keeps the first saved look. Disabling a pressed button resets it without a
    // release call, so a second press may find pressedMaterial already on the renderer;
    // overwriting would save that as the normal look.
    normalLook_.try_emplace(&vb, r->material);
    r->material = pressedMaterial;
  }
  gameObject().BroadcastMessage("HandleVirtualButtonPressed");
}

void VirtualButtonBroadcaster::ButtonReleased(VirtualButton& vb) {
  world().log().Format("OnButtonReleased: {}", vb.buttonName);
  if (auto it = normalLook_.find(&vb); it != normalLook_.end()) {
    if (Renderer* r = vb.gameObject().GetComponent<Renderer>()) r->material = it->second;
    normalLook_.erase(it);
  }
  // Only the message is delayed; the material is already back. An inactive object broadcasts at
  // once instead of starting a coroutine.
  if (releaseDelay > 0 && gameObject().activeInHierarchy()) StartCoroutine(BroadcastReleased());
  else gameObject().BroadcastMessage("HandleVirtualButtonReleased");
}

Routine VirtualButtonBroadcaster::BroadcastReleased() {
  co_await WaitForSeconds{releaseDelay};
  gameObject().BroadcastMessage("HandleVirtualButtonReleased");
}

void VirtualButtonBroadcaster::Bind(TypeBuilder<VirtualButtonBroadcaster>& t) {
  t.Base<Behaviour>()
      .Field("pressedMaterial", &VirtualButtonBroadcaster::pressedMaterial)
      .Field("releaseDelay", &VirtualButtonBroadcaster::releaseDelay)
      .Check([](const VirtualButtonBroadcaster& c, CheckContext& ctx) {
        if (c.releaseDelay < 0) ctx.Problem(c, "releaseDelay is negative");
      });
}

}  // namespace gemar
