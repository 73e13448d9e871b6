/*
 * The dragon polls the shared score each frame and starts Fire when it reaches fireTimer, a
 * threshold that Fire itself moves up. The head works from contacts: it takes the object in, then
 * runs both the ball's Shrink and the dragon's Eat as its own coroutines. Fire and Eat touch the
 * animator only through SetFlag, which does nothing when there is none.
 */
#include "games/arcade/dragon.h"

#include "games/arcade/simple_ball.h"
#include "games/scoring/score_manager.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

void DragonAdvanced::Start() {
  scoreManager = world().FindObjectOfType<ScoreManager>();
  animator = gameObject().GetComponent<Animator>();
}

void DragonAdvanced::Update() {
  // Reaching the threshold is enough. With fireTimer at 0 and a score of 12, Fire is started three
  // times, until the threshold is 15.
  if (ScoreManager::score >= fireTimer) StartCoroutine(Fire(), "Fire");
}

void DragonAdvanced::LateUpdate() {
  // Without a parent the dragon faces the middle at height 0, upright in the world.
  Transform* parent = transform().parent();
  float y = parent ? parent->position().y : 0;
  // The target lies on the world's vertical axis at the parent's height; the parent's x and z play
  // no part. The up direction is set afterwards so that it has the last word on the tilt.
  transform().LookAt({0, y, 0});
  transform().SetUp(parent ? parent->up() : math::Up());
}

Routine DragonAdvanced::Fire() {
  // Raised before the wait; otherwise Update would start Fire again on every frame of the two
  // seconds.
  fireTimer += kFireStep;
  SetFlag("Fire", true);
  co_await WaitForSeconds{kFireSeconds};
  SetFlag("Fire", false);
}

Routine DragonAdvanced::Eat() {
  SetFlag("Eat", true);
  // The frame between the two writes lets the animator see the flag; without it, true would be
  // overwritten at once.
  co_await NextFrame{};
  SetFlag("Eat", false);
}

void DragonAdvanced::SetFlag(const char* name, bool on) {
  if (Animator* a = animator.get()) a->SetBool(name, on);
}

void DragonAdvanced::Bind(TypeBuilder<DragonAdvanced>& t) {
  t.Base<Behaviour>()
      .Field("head", &DragonAdvanced::head)
      .Field("flameThrower", &DragonAdvanced::flameThrower)
      .State("scoreManager", &DragonAdvanced::scoreManager)
      .State("animator", &DragonAdvanced::animator)
      .Field("fireTimer", &DragonAdvanced::fireTimer)
      .Op("Fire", &DragonAdvanced::Fire)
      .Op("Eat", &DragonAdvanced::Eat);
}

void DragonHead::Start() { dragonAdvanced = gameObject().GetComponentInParent<DragonAdvanced>(); }

void DragonHead::OnTriggerEnter(Collider& other) {
  // Done for whatever touches the head, ball or not, so that nothing is swallowed twice.
  other.SetEnabled(false);
  GameObject& taken = other.gameObject();
  if (parenting) {
    taken.transform().SetParent(&transform(), true);
    // Local values count from the new parent, so they are set after SetParent and put the object
    // at the head's origin.
    taken.transform().localPosition = {0, 0, 0};
    taken.transform().localRotation = math::Identity();
  }
  SimpleBall* ball = taken.GetComponent<SimpleBall>();
  // Anything that is not a ball stays where it was put, and the dragon does not eat.
  if (!ball) return;
  ball->Stop();
  StartCoroutine(ball->Shrink(), "Shrink");
  if (DragonAdvanced* dragon = dragonAdvanced.get()) StartCoroutine(dragon->Eat(), "Eat");
}

void DragonHead::Bind(TypeBuilder<DragonHead>& t) {
  t.Base<Behaviour>()
      .State("dragonAdvanced", &DragonHead::dragonAdvanced)
      .Field("parenting", &DragonHead::parenting)
      .Check([](const DragonHead& s, CheckContext& ctx) {
        if (!s.gameObject().GetComponentInParent<DragonAdvanced>())
          ctx.Problem(s, "has no DragonAdvanced on its object or above it to eat with");
      });
}

}  // namespace gemar
