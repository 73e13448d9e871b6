/*
 * Implements the parts of Component and Behaviour that need the full object and world types.
 * Everything is reached through the owning object, so gameObject_ must be set before any of these
 * calls. Behaviour adds no fields for routines or delayed calls; it passes itself to the world's
 * scheduler.
 */
#include "platform/scene/component.h"

#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "platform/scene/game_object.h"

namespace gemar {

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }


void Component::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  // Raised before the return below, so a component enabled while its object is inactive still gets
  // its Start considered.
  if (on) gameObject_->world().StartMayBeDue();
  // The new flag is kept even when no callback may run yet.
  if (!gameObject_->live() || !gameObject_->activeInHierarchy() || destroyed_ || !awoken_) return;
  if (on) OnEnable();
  else OnDisable();
}

void Component::SetGameObjectActive(bool active) { gameObject_->SetActive(active); }

void Component::Bind(TypeBuilder<Component>& t) {
  // Writing the property goes through SetEnabled, so bound changes also run the callbacks.
  t.Property("enabled", &Component::enabled, &Component::SetEnabled).Op("SetActive", &Component::SetGameObjectActive);
}

void Behaviour::StartCoroutine(Routine routine, std::string name) {
  // Only the object's activity counts; a disabled behaviour passes this check.
  if (!gameObject().activeInHierarchy()) {
    world().log().Format("Coroutine couldn't be started because the the game object '{}' is inactive!", gameObject().name);
    return;
  }
  world().scheduler().Start(*this, std::move(routine), std::move(name));
}
void Behaviour::StopCoroutine(std::string_view name) { world().scheduler().Stop(*this, name); }
void Behaviour::StopAllCoroutines() { world().scheduler().StopAll(*this); }
// The rate of -1 marks a single call, sharing one scheduler entry point with InvokeRepeating.
void Behaviour::Invoke(std::string_view op, float delay) { world().scheduler().Invoke(*this, op, delay, -1); }
void Behaviour::InvokeRepeating(std::string_view op, float delay, float rate) {
  world().scheduler().Invoke(*this, op, delay, rate);
}
void Behaviour::CancelInvoke() { world().scheduler().CancelInvoke(*this, ""); }
void Behaviour::CancelInvoke(std::string_view op) { world().scheduler().CancelInvoke(*this, op); }
bool Behaviour::IsInvoking() const { return world().scheduler().IsInvoking(*this, ""); }
bool Behaviour::IsInvoking(std::string_view op) const { return world().scheduler().IsInvoking(*this, op); }

void Behaviour::Bind(TypeBuilder<Behaviour>& t) {}

}  // namespace gemar
