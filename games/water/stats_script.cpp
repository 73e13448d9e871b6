/*
 * Keeps the hit counts of the throwing games and writes them to the score text, and for one of the
 * two classes also runs the game clock. There StartGame launches a coroutine that wakes once a
 * second, compares the hits counted so far with the winning amount and opens the next scene. The
 * hit counter is the only link between the two: counting a hit ends nothing by itself. The other
 * class has no clock and logs each change instead.
 */
#include "games/water/stats_script.h"

#include <fmt/format.h>

#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"

namespace gemar {

namespace {
// The text handle may be unset or its object gone; the value is then counted but not shown.
void Show(const Handle<Text>& text, int value) {
  if (Text* t = text.get()) t->text = fmt::format("{}", value);
}

// A win or lose path must name a scene of the build list, or the game would never end.
void CheckPath(const Component& s, CheckContext& ctx, const char* field, const std::string& path) {
  if (path.empty()) ctx.Problem(s, std::string(field) + " is not set");
  else if (!ctx.SceneExists(path)) ctx.Problem(s, fmt::format("{} \"{}\" is not a scene of the build list", field, path));
}
}  // namespace

void StatsScript::StartGame() {
  // Repeated calls do nothing, so a second countdown never runs beside the first and takes time
  // off twice as fast.
  if (started) return;
  started = true;
  if (GameObject* holder = TimeScoreHolder.get()) holder->SetActive(true);
  StartCoroutine(StartCountdown(), "StartCountdown");
}

void StatsScript::IncreaseHitCount() {
  ++hitCounter;
  ShowHits();
}

// There is no lower bound: a decrease at 0 shows -1.
void StatsScript::DecreaseHitCount() {
  --hitCounter;
  ShowHits();
}

Routine StatsScript::StartCountdown() {
  // Shown before the first wait, so the full time stays visible for one second.
  ShowTime();
  for (;;) {
    co_await WaitForSeconds{1};
    --time;
    // The win is tested before the time, so a tenth hit during the last second still wins. A tenth
    // hit at 20.3 s opens the win scene at about 21 s, on the next wake.
    if (hitCounter >= winAmmount) world().scenes().LoadScene(scenePathWin);
    else if (time <= 0) world().scenes().LoadScene(scenePathLose);
    // Leaves before ShowTime, so the timer text stops at 1 and never shows 0.
    if (time <= 0) co_return;
    ShowTime();
  }
}

void StatsScript::ShowHits() { Show(scoreText, hitCounter); }
void StatsScript::ShowTime() { Show(timerText, time); }

void StatsScript::Bind(TypeBuilder<StatsScript>& t) {
  t.Base<Behaviour>()
      .Field("started", &StatsScript::started)
      .Field("TimeScoreHolder", &StatsScript::TimeScoreHolder)
      .Field("scoreText", &StatsScript::scoreText)
      .Field("timerText", &StatsScript::timerText)
      .Field("scenePathWin", &StatsScript::scenePathWin)
      .Field("scenePathLose", &StatsScript::scenePathLose)
      .State("hitCounter", &StatsScript::hitCounter)
      .State("time", &StatsScript::time)
      .State("winAmmount", &StatsScript::winAmmount)
      .Op("StartGame", &StatsScript::StartGame)
      .Op("IncreaseHitCount", &StatsScript::IncreaseHitCount)
      .Op("DecreaseHitCount", &StatsScript::DecreaseHitCount)
      .Check([](const StatsScript& s, CheckContext& ctx) {
        CheckPath(s, ctx, "scenePathWin", s.scenePathWin);
        CheckPath(s, ctx, "scenePathLose", s.scenePathLose);
      });
}

// Only reveals the score; no coroutine is started here.
void StatsScriptIce::StartGame() {
  if (started) return;
  started = true;
  if (GameObject* holder = ScoreHolder.get()) holder->SetActive(true);
}

void StatsScriptIce::IncreaseHitCount() {
  ++hitCounter;
  ShowHits();
  world().log().Write("Stats Script + 1");
}

void StatsScriptIce::DecreaseHitCount() {
  --hitCounter;
  ShowHits();
  world().log().Write("Stats Script ----- 1");
}

void StatsScriptIce::ShowHits() { Show(scoreText, hitCounter); }

void StatsScriptIce::Bind(TypeBuilder<StatsScriptIce>& t) {
  t.Base<Behaviour>()
      .Field("started", &StatsScriptIce::started)
      .Field("ScoreHolder", &StatsScriptIce::ScoreHolder)
      .Field("scoreText", &StatsScriptIce::scoreText)
      .Field("negativeEffect", &StatsScriptIce::negativeEffect)
      .Field("scenePathWin", &StatsScriptIce::scenePathWin)
      .Field("scenePathLose", &StatsScriptIce::scenePathLose)
      .State("hitCounter", &StatsScriptIce::hitCounter)
      .State("winAmmount", &StatsScriptIce::winAmmount)
      .Op("StartGame", &StatsScriptIce::StartGame)
      .Op("IncreaseHitCount", &StatsScriptIce::IncreaseHitCount)
      .Op("DecreaseHitCount", &StatsScriptIce::DecreaseHitCount);
}

}  // namespace gemar
