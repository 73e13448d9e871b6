/*
 * Runs one thrown ball from launch to one of two ends, with catched deciding which. Start pushes
 * the ball, looks up the score and clock objects and sets a timer. A qualifying contact sets
 * catched, freezes the body and gives the rewards; when the timer fires, DestroyBall removes the
 * ball only if catched is still false.
 */
#include "games/pong/ball_fairy.h"

#include "games/pong/effect_copy.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"

namespace gemar {

void BallFairy::Start() {
  float dx = Random::Range(-0.3f, 0.3f);
  float dy = Random::Range(0.0f, 0.2f);
  // The sum is not normalised: forward (0, 0, 1) with draws 0.3 and 0.2 gives (0.3, 0.2, 1), about
  // 1.06 long, so the push is about 6% stronger.
  direction = transform().forward() + Vec3(dx, dy, 0);
  if (Rigidbody* body = gameObject().GetComponent<Rigidbody>()) body->AddForce(direction * kThrow, ForceMode::Acceleration);
  else missing_.Report(*this, "Rigidbody", "is not on the fairy ball");
  scoreManager = world().FindObjectOfType<ScoreManager>();
  timer = world().FindObjectOfType<Timer>();
  Invoke("DestroyBall", kLifetime);
}

void BallFairy::OnTriggerEnter(Collider& other) {
  if (other.gameObject().name == kOutOfBounds) return;
  // Caught once: the fairy stays in the scene, and what touches it later
  // must not score again.
  if (catched) return;
  catched = true;
  if (Rigidbody* body = gameObject().GetComponent<Rigidbody>()) {
    body->velocity = Vec3(0);
    // Zeroing the velocity ends the present motion; being kinematic keeps later forces from moving
    // the ball.
    body->isKinematic = true;
  }
  SpawnEffectCopy(world(), effectTemplate, transform().position());
  if (ScoreManager* m = scoreManager.get()) {
    m->IncreaseScore();
    m->UpdateColor();
  } else {
    missing_.Report(*this, "scoreManager", "is not in the scene");
  }
  if (Timer* t = timer.get()) t->AddTime(kAddedTime);
  else missing_.Report(*this, "timer", "is not in the scene");
}

void BallFairy::DestroyBall() {
  // A catch does not cancel the timer from Start, so this check is what keeps a caught ball.
  if (catched) return;
  SpawnEffectCopy(world(), negativeEffectTemplate, transform().position());
  world().Destroy(&gameObject());
}

void BallFairy::LoadScoreScene() { world().scenes().LoadScene("99 - Score"); }

void BallFairy::Bind(TypeBuilder<BallFairy>& t) {
  t.Base<Behaviour>()
      .Field("effectTemplate", &BallFairy::effectTemplate)
      .Field("negativeEffectTemplate", &BallFairy::negativeEffectTemplate)
      .State("direction", &BallFairy::direction)
      .State("scoreManager", &BallFairy::scoreManager)
      .State("catched", &BallFairy::catched)
      .State("timer", &BallFairy::timer)
      .Op("DestroyBall", &BallFairy::DestroyBall)
      .Op("LoadScoreScene", &BallFairy::LoadScoreScene);
}

}  // namespace gemar
