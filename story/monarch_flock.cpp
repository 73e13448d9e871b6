/*
 * Lands a monarch and sends it off again, and binds both kinds of butterfly. Land starts _Land,
 * which glides to the landing point, rests and then calls FlyAway; that starts _FlyAway, which
 * ends by destroying the object. FlyAway can also be called by itself. The animator follows
 * through the flags "fly", "landing" and "takeoff".
 */
#include "story/monarch_flock.h"

#include "platform/anim/animator.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "story/global_flock.h"

namespace gemar {

void MonarchFlock::SetFlag(const char* name, bool on) {
  if (auto* animator = gameObject().GetComponent<Animator>()) animator->SetBool(name, on);
}

void MonarchFlock::Land() {
  // Set before the routine starts, so that Grounded() already holds and the flock flight doesn't
  // compete with the glide. It stays set through the takeoff.
  landing = true;
  StartCoroutine(_Land(), "_Land");
}

void MonarchFlock::FlyAway() { StartCoroutine(_FlyAway(), "_FlyAway"); }

Routine MonarchFlock::_Land() {
  Transform& t = transform();
  startPosition = t.position();
  startRotation = t.rotation();
  SetFlag("fly", false);
  SetFlag("landing", true);
  float time = 0;
  // The elapsed seconds serve as the blend factor: halfway at 0.5 s, on the point at 1 s. The
  // second up to 2 keeps the monarch on a point that moves.
  while (time < 2) {
    time += world().time().deltaTime;
    // A landing point that has gone leaves the butterfly where it is.
    if (GameObject* point = landingPoint.get()) {
      t.SetPosition(math::Lerp(startPosition, point->transform().position(), time));
      t.SetRotation(math::Slerp(startRotation, point->transform().rotation(), time));
    }
    co_await NextFrame{};
  }
  co_await WaitForSeconds{2};
  FlyAway();
}

Routine MonarchFlock::_FlyAway() {
  // The flag is up for one frame, a pulse that starts the takeoff before "fly" takes over.
  SetFlag("takeoff", true);
  co_await NextFrame{};
  SetFlag("takeoff", false);
  SetFlag("fly", true);
  co_await WaitForSeconds{5};
  world().Destroy(&gameObject());
}

void MonarchFlock::EmitEffect(GameObject* other) {
  GameObject* effect = triggerEffect.get();
  if (!effect || !other) return;
  // As a child of the touched object, the effect moves along with it.
  GameObject* copy = world().Instantiate(*effect, other->transform().position(), math::Identity(), &other->transform());
  if (copy) world().Destroy(copy, 2);
}

void MonarchFlock::Bind(TypeBuilder<MonarchFlock>& t) {
  t.Base<FlockAgent>()
      .Field("globalFlock", &MonarchFlock::globalFlock)
      .Field("triggerEffect", &MonarchFlock::triggerEffect)
      .Field("mainColor", &MonarchFlock::mainColor)
      .Field("landingPoint", &MonarchFlock::landingPoint)
      .Field("flyAwayPoint", &MonarchFlock::flyAwayPoint)
      .Field("startPosition", &MonarchFlock::startPosition)
      .Field("startRotation", &MonarchFlock::startRotation)
      .Field("landing", &MonarchFlock::landing)
      .Op("Land", &MonarchFlock::Land)
      .Op("FlyAway", &MonarchFlock::FlyAway)
      .Op("EmitEffect", &MonarchFlock::EmitEffect)
      .Op("_Land", &MonarchFlock::_Land)
      .Op("_FlyAway", &MonarchFlock::_FlyAway);
}

void Flock::Bind(TypeBuilder<Flock>& t) { t.Base<FlockAgent>().Field("GlobalFlock", &Flock::GlobalFlock); }

}  // namespace gemar
