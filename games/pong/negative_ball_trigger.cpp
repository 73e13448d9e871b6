/*
 * Counts trigger contacts and on each third one schedules CreateBall, by name, for a second later.
 * The conditions are tested when CreateBall runs, not at the contact, so a game that ends during
 * the wait gets no ball.
 */
#include "games/pong/negative_ball_trigger.h"

#include "platform/reflect/bind.h"
#include "platform/run/spawn.h"
#include "platform/run/world.h"

namespace gemar {

void NegativeBallTrigger::OnTriggerEnter(Collider&) {
  ++hitCounter;
  if (hitCounter % kEvery == 0) Invoke("CreateBall", kDelay);
}

void NegativeBallTrigger::CreateBall() {
  // The game's own log line, word for word: scenarios look for it.
  world().log().Write("create negative ball!!!!!!!!!!!!!!!");
  if (negativeBall) return;
  PongGameManager* m = gameManager.get();
  if (!m) {
    missing_.Report(*this, "gameManager");
    return;
  }
  if (m->gameOver) return;
  // The position is the trigger's but the rotation is identity, so turning the trigger does not
  // change the ball's heading.
  negativeBall = SpawnTemplate(*this, negativeBallTemplate.get(), "negativeBallTemplate", missing_, transform().position(),
                               math::Identity());
}

void NegativeBallTrigger::Bind(TypeBuilder<NegativeBallTrigger>& t) {
  using N = NegativeBallTrigger;
  t.Base<Behaviour>()
      .State("hitCounter", &N::hitCounter)
      .Required("gameManager", &N::gameManager)
      .Required("negativeBallTemplate", &N::negativeBallTemplate)
      .State("negativeBall", &N::negativeBall)
      .Op("CreateBall", &N::CreateBall);
}

}  // namespace gemar
