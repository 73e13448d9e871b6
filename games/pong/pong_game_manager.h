// The Pong game of one scene: serves the positive balls (at most two in play),
// counts them out and, when the last one is lost, shows the game-over text and
// hands the game to the result scene 2 s later.
//   manager->CreateBall();   // a ball 1 unit ahead of the manager, along its forward axis
#pragma once

#include "games/scoring/score_manager.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/missing_refs.h"
#include "platform/ui/canvas.h"

namespace gemar {

class PongGameManager : public Behaviour {
 public:
  static constexpr int kMaxBalls = 2;
  static constexpr float kResultDelay = 2;  // seconds from game over to the result scene

  int activeBalls = 0;
  Handle<Text> gameOverText;
  Handle<GameObject> ballTemplate;   // {template: Ball}
  Handle<GameObject> ballReference;  // the ball served last
  bool gameOver = false;
  Handle<ScoreManager> scoreManager;

  void Start() override;

  void CreateBall();
  void DeleteBall();
  void GameOver();
  void LoadScoreScene();

  static void Bind(TypeBuilder<PongGameManager>& t);

 private:
  MissingRefs missing_;
};

}  // namespace gemar
