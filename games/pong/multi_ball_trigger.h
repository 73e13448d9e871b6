// A trigger volume on the ball's path that serves another positive ball at
// every third contact (the game manager keeps to its limit of two).
#pragma once

#include "games/pong/pong_game_manager.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class MultiBallTrigger : public Behaviour {
 public:
  static constexpr int kEvery = 3;

  int hitCounter = 0;
  Handle<PongGameManager> gameManager;

  void OnTriggerEnter(Collider& other) override;

  static void Bind(TypeBuilder<MultiBallTrigger>& t);

 private:
  MissingRefs missing_;
};

}  // namespace gemar
