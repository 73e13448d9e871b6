// A trigger volume that, a second after every third contact, releases a
// negative ball from its own position (one at a time, none after game over).
// The negative ball flies along the world's forward axis and costs a point
// when it reaches the gem.
#pragma once

#include "games/pong/pong_game_manager.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class NegativeBallTrigger : public Behaviour {
 public:
  static constexpr int kEvery = 3;
  static constexpr float kDelay = 1;  // seconds from the contact to the negative ball

  int hitCounter = 0;
  Handle<PongGameManager> gameManager;
  Handle<GameObject> negativeBallTemplate;  // {template: NegativeBall}
  Handle<GameObject> negativeBall;          // the one in play

  void OnTriggerEnter(Collider& other) override;
  void CreateBall();

  static void Bind(TypeBuilder<NegativeBallTrigger>& t);

 private:
  MissingRefs missing_;
};

}  // namespace gemar
