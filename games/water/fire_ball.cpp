/*
 * Turns the ball's trigger contacts into points and a tally of allowed hits. A spark costs its
 * point and its hit at once, and ElectroHit judges the result half a second later; an orb is
 * credited only when PositiveHit resumes after the same delay. Both paths share negativeHitLimit,
 * so a contact made in between can still change the outcome.
 */
#include "games/water/fire_ball.h"

#include "games/scoring/scene_checks.h"
#include "games/scoring/score_manager.h"
#include "games/water/incoming_objects.h"
#include "platform/physics/collider.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"

namespace gemar {

void FireBall::Start() { scoreManager = world().FindObjectOfType<ScoreManager>(); }

void FireBall::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("Enemy")) {
    if (ScoreManager* manager = scoreManager.get()) manager->DecreaseScore(1);
    else missing_.Report(*this, "scoreManager", "found no ScoreManager in the scene");
    EffectOnBall(particleEffectElectric);
    // From 2, three sparks without an orb go 1, 0, -1. The test waits for ElectroHit, so an orb
    // credited within that half second lifts -1 to 0 and the game goes on.
    --negativeHitLimit;
    Invoke("ElectroHit", kHitDelay);
    // A spark can carry a FireObject as well; returning here keeps it from also being credited as
    // an orb.
    return;
  }
  // Only the valued orbs score; anything else it touches (a crystal) is ignored.
  if (FireObject* orb = other.gameObject().GetComponent<FireObject>())
    StartCoroutine(PositiveHit(orb->value), "PositiveHit");
}

// The value is passed in because the orb is destroyed 0.2 s after its contact, before this 0.5 s
// wait ends.
Routine FireBall::PositiveHit(int value) {
  co_await WaitForSeconds{kHitDelay};
  if (ScoreManager* manager = scoreManager.get()) manager->IncreaseScore(value);
  else missing_.Report(*this, "scoreManager", "found no ScoreManager in the scene");
  ++negativeHitLimit;
  EffectOnBall(particleEffectChange);
  EffectOnBall(particleEffectPositive);
}

void FireBall::ElectroHit() {
  if (negativeHitLimit < 0) GameOver();
}

void FireBall::GameOver() { world().scenes().LoadScene(kGameOverScene); }

void FireBall::EffectOnBall(const Handle<GameObject>& effect) {
  if (GameObject* e = effect.get()) world().Instantiate(*e, transform().position(), math::Identity(), &transform());
}

void FireBall::Bind(TypeBuilder<FireBall>& t) {
  t.Base<Behaviour>()
      .Field("particleEffectElectric", &FireBall::particleEffectElectric)
      .Field("particleEffectPositive", &FireBall::particleEffectPositive)
      .Field("particleEffectChange", &FireBall::particleEffectChange)
      .State("negativeHitLimit", &FireBall::negativeHitLimit)
      .State("scoreManager", &FireBall::scoreManager)
      .Op("ElectroHit", &FireBall::ElectroHit)
      .Op("GameOver", &FireBall::GameOver)
      .Op("PositiveHit", &FireBall::PositiveHit)
      .Check([](const FireBall& s, CheckContext& ctx) {
        if (!SceneHas(ctx, RegistryOf(s.world()).Of<ScoreManager>()))
          ctx.Problem(s, "the scene has no ScoreManager to keep the points");
      });
}

}  // namespace gemar
