/*
 * Keeps the count of balls in play and ends the game when it runs out. CreateBall raises the count
 * and DeleteBall lowers it, so a ball must be reported lost exactly once. The last loss leads to
 * GameOver, which sets the flag that stops further serves and schedules the result scene.
 */
#include "games/pong/pong_game_manager.h"

#include "games/scoring/score_screen.h"
#include "platform/reflect/bind.h"
#include "platform/run/spawn.h"
#include "platform/run/world.h"

namespace gemar {

void PongGameManager::Start() {
  if (Text* t = gameOverText.get()) t->SetEnabled(false);
  else missing_.Report(*this, "gameOverText");
  scoreManager = world().FindObjectOfType<ScoreManager>();
  if (ScoreManager* m = scoreManager.get()) m->ResetScore();
  else missing_.Report(*this, "scoreManager", "is not in the scene");
}

void PongGameManager::CreateBall() {
  if (activeBalls >= kMaxBalls || gameOver) return;
  Vec3 forward = transform().forward();
  // The rotation matters too, because Ball::Start pushes the ball along its own forward axis.
  GameObject* ball = SpawnTemplate(*this, ballTemplate.get(), "ballTemplate", missing_, transform().position() + forward,
                                   math::LookRotation(forward));
  // A failed serve must not be counted: no ball would exist to call DeleteBall for it, and the
  // game could not end.
  if (!ball) return;
  ++activeBalls;
  ballReference = ball;
}

void PongGameManager::DeleteBall() {
  --activeBalls;
  // With two balls out, the first loss leaves 1 and play goes on; the second leaves 0.
  if (activeBalls <= 0) GameOver();
}

void PongGameManager::GameOver() {
  // A game ends once: a late removal must not hand it over a second time.
  if (gameOver) return;
  gameOver = true;
  if (Text* t = gameOverText.get()) t->SetEnabled(true);
  Invoke("LoadScoreScene", kResultDelay);
}

void PongGameManager::LoadScoreScene() {
  ScoreScreen::win = false;
  if (ScoreManager* m = scoreManager.get()) m->LoadScoreScene();
  else missing_.Report(*this, "scoreManager", "is not in the scene");
}

void PongGameManager::Bind(TypeBuilder<PongGameManager>& t) {
  using M = PongGameManager;
  t.Base<Behaviour>()
      .Field("activeBalls", &M::activeBalls)
      .Required("gameOverText", &M::gameOverText)
      .Required("ballTemplate", &M::ballTemplate)
      .State("ballReference", &M::ballReference)
      .Field("gameOver", &M::gameOver)
      .State("scoreManager", &M::scoreManager)
      .Op("CreateBall", &M::CreateBall)
      .Op("DeleteBall", &M::DeleteBall)
      .Op("GameOver", &M::GameOver)
      .Op("LoadScoreScene", &M::LoadScoreScene);
}

}  // namespace gemar
