#include "games/pong/ball.h"

#include "games/pong/effect_copy.h"
#include "platform/physics/collider.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

void Ball::Start() {
  scoreManager = world().FindObjectOfType<ScoreManager>();
  gameManager = world().FindObjectOfType<PongGameManager>();
  if (!rb) rb = gameObject().GetComponent<Rigidbody>();
  direction = transform().forward();
  if (Rigidbody* body = rb.get()) body->AddForce(direction, ForceMode::Impulse);
  else missing_.Report(*this, "rb", "is not set and the ball has no Rigidbody");
}

void Ball::OnTriggerEnter(Collider& other) {
  GameObject& o = other.gameObject();
  if (o.GetComponent<Ball>() || o.name == kCameraSurface) return;
  if (o.name == kOutOfBounds) DeleteBall();
  // The contact still shows, also when it is the one that removes the ball.
  SpawnEffectCopy(world(), effect, transform().position());
  if (AudioSource* s = soundEffect.get()) s->Play();
}

void Ball::OnBecameInvisible() {
  if (!deleted) DeleteBall();
}

void Ball::AddScore() {
  ScoreManager* m = scoreManager.get();
  if (!m) {
    missing_.Report(*this, "scoreManager", "is not in the scene");
    return;
  }
  if (ballType == BallType::positive) m->IncreaseScore();
  else m->DecreaseScore();
}

void Ball::DeleteBall() {
  // Two reasons in one step (two volumes, or the view and a volume) would
  // count the ball out twice and could end the game with a ball in play.
  if (deleted) return;
  deleted = true;
  if (ballType == BallType::positive) {
    if (PongGameManager* m = gameManager.get()) m->DeleteBall();
    else missing_.Report(*this, "gameManager", "is not in the scene");
  }
  SpawnEffectCopy(world(), explosionEffect, transform().position());
  world().Destroy(&gameObject());
}

void Ball::Bind(TypeBuilder<Ball>& t) {
  t.Base<Behaviour>()
      .Field("rb", &Ball::rb)
      .State("direction", &Ball::direction)
      .State("scoreManager", &Ball::scoreManager)
      .State("gameManager", &Ball::gameManager)
      .Field("ballType", &Ball::ballType)
      .Field("effect", &Ball::effect)
      .Field("explosionEffect", &Ball::explosionEffect)
      .Field("soundEffect", &Ball::soundEffect)
      .State("deleted", &Ball::deleted)
      .Op("AddScore", &Ball::AddScore)
      .Op("DeleteBall", &Ball::DeleteBall);
}

}  // namespace gemar
