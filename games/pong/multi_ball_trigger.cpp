/*
 * Counts trigger contacts, whatever object makes them, and asks the game manager for a ball at the
 * 3rd, 6th, 9th and so on.
 */
#include "games/pong/multi_ball_trigger.h"

#include "platform/reflect/bind.h"

namespace gemar {

void MultiBallTrigger::OnTriggerEnter(Collider&) {
  ++hitCounter;
  if (hitCounter % kEvery != 0) return;
  if (PongGameManager* m = gameManager.get()) m->CreateBall();
  else missing_.Report(*this, "gameManager");
}

void MultiBallTrigger::Bind(TypeBuilder<MultiBallTrigger>& t) {
  t.Base<Behaviour>()
      .State("hitCounter", &MultiBallTrigger::hitCounter)
      .Required("gameManager", &MultiBallTrigger::gameManager);
}

}  // namespace gemar
