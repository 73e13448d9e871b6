/*
 * Watches for the winning condition and ends the game once it holds. Update polls GoalReached,
 * which tests either the score or the timer; ProcessEnd stops play and starts one coroutine that,
 * after a delay, marks the win and lets the ScoreManager load the result scene.
 */
#include "games/scoring/score_win.h"

#include "games/scoring/scene_checks.h"
#include "games/scoring/score_manager.h"
#include "games/scoring/score_screen.h"
#include "games/scoring/screen_random_spawner.h"
#include "games/scoring/timer.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

void ScoreWin::Start() {
  if (GameObject* effect = winEffect.get()) effect->SetActive(false);
  scoreManager = world().FindObjectOfType<ScoreManager>();
  // A ScoreManager that starts after this may clear it again; the way to the
  // result scene sets it once more just before the load.
  if (timerOnly) ScoreScreen::win = true;
}

void ScoreWin::Update() {
  if (GoalReached()) ProcessEnd();
}

bool ScoreWin::GoalReached() {
  if (!timerOnly) return ScoreManager::score >= winScore;
  // The clock counts as run out below 1, not at 0: a timer at 0.9 already wins.
  if (Timer* t = timer.get()) return t->timer < 1;
  missing_.Report(*this, "timer");
  return false;
}

void ScoreWin::ProcessEnd() {
  if (GameObject* effect = winEffect.get()) effect->SetActive(true);
  for (auto& obj : disableObjects)
    if (GameObject* o = obj.get()) world().Destroy(o);
  if (Timer* t = timer.get()) {
    t->ZeroTime();
    t->SetEnabled(false);
  }
  if (ScreenRandomSpawner* spawner = randomSpawner.get()) spawner->SetEnabled(false);
  // The goal can still hold on later updates, so the steps above may run again; this guard keeps
  // the result coroutine from starting twice.
  if (win) return;
  win = true;
  StartCoroutine(ShowScoreScreen(), "ShowScoreScreen");
}

Routine ScoreWin::ShowScoreScreen() {
  co_await WaitForSeconds{kResultDelaySeconds};
  // Set after the wait and right before the hand-over, so a flag cleared in between is true again
  // for the result screen.
  ScoreScreen::win = true;
  if (ScoreManager* manager = scoreManager.get()) manager->LoadScoreScene();
  else missing_.Report(*this, "scoreManager");
}

void ScoreWin::Bind(TypeBuilder<ScoreWin>& t) {
  t.Base<Behaviour>()
      .Field("winScore", &ScoreWin::winScore)
      .State("scoreManager", &ScoreWin::scoreManager)
      .Field("winEffect", &ScoreWin::winEffect)
      .Field("disableObjects", &ScoreWin::disableObjects)
      .Field("timer", &ScoreWin::timer)
      .Field("randomSpawner", &ScoreWin::randomSpawner)
      .State("win", &ScoreWin::win)
      .Field("timerOnly", &ScoreWin::timerOnly)
      .Op("ProcessEnd", &ScoreWin::ProcessEnd)
      .Check([](const ScoreWin& s, CheckContext& ctx) {
        if (s.timerOnly && !s.timer.assigned()) ctx.Problem(s, "timer is not set, and timerOnly needs it");
        // SceneHas also answers true when the scene's objects cannot be listed, so that case
        // reports nothing.
        if (!SceneHas(ctx, RegistryOf(s.world()).Of<ScoreManager>()))
          ctx.Problem(s, "the scene has no ScoreManager to read the score from and hand the game to");
      });
}

}  // namespace gemar
