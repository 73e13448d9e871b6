/*
 * Runs the press and release reactions of the virtual buttons under one object. Presses come
 * either from the handlers added in Awake or from the bound OnButtonPressed operation, and both
 * lead to Press. When a pointer is set, Press starts PointerRoutine, which lists the button in
 * `paused_` until EndPause gives it back, after the wait or from OnDisable.
 */
#include "ar/v_button.h"

#include <algorithm>

#include "platform/reflect/bind.h"
#include "platform/render/renderer.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

// Null for a missing object or one without a VirtualButton; Press accepts that, and its pause then
// hides only the pointer.
VirtualButton* ButtonOn(GameObject* obj) { return obj ? obj->GetComponent<VirtualButton>() : nullptr; }

}  // namespace

void vButton::Awake() {
  for (VirtualButton* vb : gameObject().GetComponentsInChildren<VirtualButton>(false)) {
    virtualButtons_.emplace_back(vb);
    vb->AddHandler(this, [this](VirtualButton& b) { Press(&b); }, [this](VirtualButton&) { Release(); });
  }
}

void vButton::OnButtonPressed(GameObject* vb) { Press(ButtonOn(vb)); }
void vButton::OnButtonReleased(GameObject*) { Release(); }

void vButton::Press(VirtualButton* vb) {
  if (GameObject* r = receiver.get(); r && !message.empty()) r->SendMessage(message);
  if (AudioSource* s = pressed.get()) s->Play();
  SetPlaneColor(kGreen);
  // The pause depends on the pointer: with none set, the button stays enabled whatever delayCycle
  // says. A delayCycle of 0 still starts the routine; only a negative one is refused.
  if (pointer.get()) {
    if (delayCycle < 0) world().log().Format("vButton \"{}\": delayCycle {} is negative: no pause", gameObject().Path(), delayCycle);
    else if (gameObject().activeInHierarchy()) StartCoroutine(PointerRoutine(vb));
  }
  ButtonPress.Invoke();
}

void vButton::Release() { SetPlaneColor(kWhite); }

// Takes a handle, not a raw pointer, because the button may be destroyed during the wait; it is
// looked up again afterwards. With delayCycle 2, button and pointer are both off for two seconds.
Routine vButton::PointerRoutine(Handle<VirtualButton> vb) {
  if (VirtualButton* b = vb.get()) {
    b->SetEnabled(false);
    paused_.push_back(vb);
  }
  if (GameObject* p = pointer.get()) p->SetActive(false);
  co_await WaitForSeconds{delayCycle};
  EndPause(vb.get());
}

// The button reports again and starts released, so a release that came during
// the pause (and was not reported) must not leave the plane green.
void vButton::EndPause(VirtualButton* vb) {
  if (GameObject* p = pointer.get()) p->SetActive(true);
  if (vb) {
    // Finds nothing when called from OnDisable, which has already emptied the list.
    auto it = std::find(paused_.begin(), paused_.end(), Handle<VirtualButton>(vb));
    if (it != paused_.end()) paused_.erase(it);
    vb->SetEnabled(true);
    SetPlaneColor(kWhite);
  }
}

void vButton::OnDisable() {
  if (gameObject().destroyed()) return;  // going with its scene: nothing to give back
  // The list is moved out first because EndPause erases from `paused_`, which would invalidate the
  // iterators of a loop running over it.
  auto paused = std::move(paused_);
  paused_.clear();
  for (auto& vb : paused)
    if (VirtualButton* b = vb.get()) EndPause(b);
}

void vButton::SetPlaneColor(Color c) {
  if (GameObject* p = plane.get())
    if (Renderer* r = p->GetComponent<Renderer>()) r->material.color = c;
}

void vButton::Bind(TypeBuilder<vButton>& t) {
  t.Base<Behaviour>()
      .Field("ButtonPress", &vButton::ButtonPress)
      .Field("plane", &vButton::plane)
      .Field("pointer", &vButton::pointer)
      .Field("receiver", &vButton::receiver)
      .Field("message", &vButton::message)
      .Field("pressed", &vButton::pressed)
      .Field("delayCycle", &vButton::delayCycle)
      .State("virtualButtons", &vButton::virtualButtons_)
      .Op("OnButtonPressed", &vButton::OnButtonPressed)
      .Op("OnButtonReleased", &vButton::OnButtonReleased)
      .Check([](const vButton& c, CheckContext& ctx) {
        if (c.delayCycle < 0) ctx.Problem(c, "delayCycle is negative");
        GameObject* r = c.receiver.get();
        if (r && c.message.empty()) ctx.Problem(c, "message: empty, so receiver \"" + r->Path() + "\" gets nothing");
        // Looks up the operation only for a non-empty message, so an empty one is reported once,
        // by the check above.
        if (r && !c.message.empty() && !r->FindOpReceiver(c.message))
          ctx.Problem(c, "message: no component of \"" + r->Path() + "\" has the operation \"" + c.message + "\"");
        if (c.plane.get() && !c.plane->GetComponent<Renderer>()) ctx.Problem(c, "plane: \"" + c.plane->Path() + "\" has no renderer to colour");
      });
}

}  // namespace gemar
