/*
 * Turns the tracker's repeated button reports into single press and release calls. Report filters
 * out repeats, stores and traces the change, then calls the handlers whose owner is alive.
 */
#include "platform/ar/virtual_button.h"

#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "platform/scene/game_object.h"

namespace gemar {

void VirtualButton::AddHandler(const Object* owner, Handler onPressed, Handler onReleased) {
  handlers_.push_back({owner, Handle<Object>(const_cast<Object*>(owner)), std::move(onPressed), std::move(onReleased)});
}

void VirtualButton::RemoveHandler(const Object* owner) {
  std::erase_if(handlers_, [owner](const Entry& e) { return e.owner == owner; });
}

void VirtualButton::Report(bool pressed) {
  if (!isActiveAndEnabled() || pressed == pressed_) return;
  // Set before the handlers run, so pressed() already gives the new state inside them, and a
  // nested report of the same state is ignored.
  pressed_ = pressed;
  world().trace().Add("gem_button", {{"object", gameObject().Path()}, {"pressed", pressed}});
  // A copy: a handler may add or remove handlers, or disable this button.
  auto entries = handlers_;
  // A handler removed during this loop is still called this time if its owner is alive.
  for (auto& e : entries) {
    if (!e.alive) continue;
    const Handler& fn = pressed ? e.onPressed : e.onReleased;
    if (fn) fn(*this);
  }
}

void VirtualButton::Bind(TypeBuilder<VirtualButton>& t) {
  t.Field("buttonName", &VirtualButton::buttonName).Field("rect", &VirtualButton::rect).State("pressed", &VirtualButton::pressed_);
}

}  // namespace gemar
