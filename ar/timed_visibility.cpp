/*
 * Shows, hides or attaches objects after a delay or on activation. In OnceAfterDelay, Awake checks
 * the delay, calls Prepare and sets `pending`; OnEnable then starts Wait, which ends in Act, while
 * OnDisable stores the time left for the next activation. This relies on Awake running before
 * OnEnable. AutoDisabler and AutoAttach keep no such remainder and act anew on each activation.
 */
#include "ar/timed_visibility.h"

#include "platform/reflect/bind.h"
#include "platform/render/renderer.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

void CheckDelay(float delay, const char* name, const Component& c, CheckContext& ctx) {
  if (delay < 0) ctx.Problem(c, std::string(name) + " is negative");
}

}  // namespace

void OnceAfterDelay::Awake() {
  if (Delay() < 0) {
    world().log().Format("{} \"{}\": {} {} is negative: skipped", type().name, gameObject().Path(), DelayName(), Delay());
    return;
  }
  // Comes after the delay check, so a skipped DelayObjectView keeps its mesh as the scene set it.
  Prepare();
  pending = true;
  remaining = Delay();
}

void OnceAfterDelay::OnEnable() {
  // Once the action has run `pending` is false, so later activations do not repeat it.
  if (pending) StartCoroutine(Wait());
}

void OnceAfterDelay::OnDisable() {
  // A 5 s delay interrupted after 2 s leaves 3 s. The clamp gives 0 if the due time has already
  // passed.
  if (pending) remaining = std::max(0.0, until_ - world().time().time);
}

Routine OnceAfterDelay::Wait() {
  until_ = world().time().time + remaining;
  co_await WaitForSeconds{static_cast<float>(remaining)};
  // Cleared before Act, which may deactivate this very object: OnDisable then finds no wait to
  // store.
  pending = false;
  Act();
}

void DelayObjectView::SetMeshShown(bool on) {
  if (MeshRenderer* r = gameObject().GetComponent<MeshRenderer>()) r->SetEnabled(on);
}

void DelayObjectView::Bind(TypeBuilder<DelayObjectView>& t) {
  t.Base<Behaviour>().Field("DelayTime", &DelayObjectView::DelayTime).Check([](const DelayObjectView& c, CheckContext& ctx) {
    CheckDelay(c.DelayTime, "DelayTime", c, ctx);
    if (!c.gameObject().GetComponent<MeshRenderer>()) ctx.Problem(c, "the object has no MeshRenderer to show later");
  });
}

void HIdeObjectScript::Act() {
  if (GameObject* obj = hideObject.get()) obj->SetActive(false);
}

void HIdeObjectScript::Bind(TypeBuilder<HIdeObjectScript>& t) {
  t.Base<Behaviour>()
      .Required("hideObject", &HIdeObjectScript::hideObject)
      .Field("seconds", &HIdeObjectScript::seconds)
      .Check([](const HIdeObjectScript& c, CheckContext& ctx) { CheckDelay(c.seconds, "seconds", c, ctx); });
}

void DefaultDisabler::Bind(TypeBuilder<DefaultDisabler>& t) { t.Base<Behaviour>(); }

// A Disable still pending from an earlier activation would hide the object
// early: each activation starts the count afresh.
void AutoDisabler::OnEnable() {
  if (!gameObject().activeInHierarchy()) return;  // its own Awake has just hidden it
  CancelInvoke("Disable");
  if (delay < 0) {
    world().log().Format("AutoDisabler \"{}\": delay {} is negative: it stays shown", gameObject().Path(), delay);
    return;
  }
  Invoke("Disable", static_cast<float>(delay));
}

void AutoDisabler::Bind(TypeBuilder<AutoDisabler>& t) {
  // The name "Disable" is also the string OnEnable passes to Invoke and CancelInvoke, so change
  // them together.
  t.Base<Behaviour>().Field("delay", &AutoDisabler::delay).Op("Disable", &AutoDisabler::Disable).Check(
      [](const AutoDisabler& c, CheckContext& ctx) { CheckDelay(static_cast<float>(c.delay), "delay", c, ctx); });
}

void AutoAttach::OnEnable() {
  GameObject* target = targetObject.get();
  if (!target) return;
  // Its own object or an ancestor cannot go under this object.
  if (transform().IsChildOf(target->transform())) {
    world().log().Format("AutoAttach \"{}\": targetObject \"{}\" is this object or above it: not attached",
                         gameObject().Path(), target->Path());
    return;
  }
  target->transform().SetParent(&transform(), true);
  // Only the position is reset, which puts the target at this object's origin; rotation and scale
  // stay as SetParent leaves them.
  target->transform().localPosition = Vec3(0);
}

void AutoAttach::Bind(TypeBuilder<AutoAttach>& t) {
  t.Base<Behaviour>().Required("targetObject", &AutoAttach::targetObject).Check([](const AutoAttach& c, CheckContext& ctx) {
    // The same test as in OnEnable, so the check reports beforehand what would be refused at run
    // time.
    if (GameObject* target = c.targetObject.get(); target && c.transform().IsChildOf(target->transform()))
      ctx.Problem(c, "targetObject: \"" + target->Path() + "\" is this object or above it");
  });
}

}  // namespace gemar
