/*
 * Runs a clock between zero and its starting value, shows it, and changes the scene once it
 * reaches zero. Start records the ceiling that Update clamps to, so `timer` must hold the full
 * time before Start runs. AddTime changes the same `timer` and leaves the clamping to the next
 * Update.
 */
#include "games/scoring/timer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "games/scoring/scene_checks.h"
#include "games/scoring/score_manager.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"

namespace gemar {

std::string ClockText(float seconds) {
  if (seconds < 60) {
    // Rounded half away from zero, as the two-digit pattern rounds.
    long shown = std::lround(std::fmod(seconds, 60.0f));
    return fmt::format("{:02d}", shown);
  }
  // Rounded before it is split, so that the seconds never read 60: 119.6 becomes 120 and shows
  // "2:00", not "1:60".
  long total = std::lround(seconds);
  return fmt::format("{}:{:02d}", total / 60, total % 60);
}

void Timer::Start() {
  ResetAddedTime();
  maximumTime = timer;
  scoreManager = world().FindObjectOfType<ScoreManager>();
}

void Timer::Update() {
  timer += countdown ? -world().time().deltaTime : world().time().deltaTime;
  // With `countdown` off the time climbs, and this ceiling holds it at the starting value. The
  // inner max keeps the upper bound from falling below the lower one, which std::clamp does not
  // allow.
  timer = std::clamp(timer, 0.0f, std::max(maximumTime, 0.0f));
  if (Text* t = Display()) t->text = ClockText(timer);
  if (timer > 0) return;
  // Repeats every frame while the time stays at zero, until the scene changes.
  if (nextScene == NextScene::Next) {
    world().scenes().LoadScene(world().scenes().GetActiveScene().buildIndex + 1);
  } else if (ScoreManager* manager = scoreManager.get()) {
    manager->LoadScoreScene();
  } else {
    missing_.Report(*this, "scoreManager");
  }
}

void Timer::AddTime(float time) {
  // Started at 60 and now at 50, adding 15 gives 65 here and 60 after the next Update.
  timer += time;
  if (Text* added = addedTimeText.get()) added->text = fmt::format("+{}", time);
  // The string names the method bound as an Op in Bind, so a rename has to change both.
  Invoke("ResetAddedTime", kAddedTextSeconds);
}

void Timer::ResetAddedTime() {
  if (Text* added = addedTimeText.get()) added->text.clear();
}

void Timer::ZeroTime() {
  // Changes the text alone; `timer` keeps its value, and a later Update would write that over the
  // "0".
  if (Text* t = Display()) t->text = "0";
}

void Timer::StartTimer() { countdown = true; }

Text* Timer::Display() {
  Text* t = gameObject().GetComponent<Text>();
  if (!t) missing_.Report(*this, "Text (on its own object)");
  return t;
}

void Timer::Bind(TypeBuilder<Timer>& t) {
  t.Base<Behaviour>()
      .Field("nextScene", &Timer::nextScene)
      .Field("timer", &Timer::timer)
      .State("maximumTime", &Timer::maximumTime)
      .Field("countdown", &Timer::countdown)
      .Field("addedTimeText", &Timer::addedTimeText)
      .State("scoreManager", &Timer::scoreManager)
      .Op("AddTime", &Timer::AddTime)
      .Op("ResetAddedTime", &Timer::ResetAddedTime)
      .Op("ZeroTime", &Timer::ZeroTime)
      .Op("StartTimer", &Timer::StartTimer)
      .Check([](const Timer& s, CheckContext& ctx) {
        if (!s.gameObject().GetComponent<Text>()) ctx.Problem(s, "its object has no Text to show the time in");
        // A ScoreManager is needed just for NextScene::Score; NextScene::Next loads by build index
        // without it.
        if (s.nextScene == NextScene::Score && !SceneHas(ctx, RegistryOf(s.world()).Of<ScoreManager>()))
          ctx.Problem(s, "the scene has no ScoreManager to hand the game to when the time runs out");
      });
}

}  // namespace gemar
