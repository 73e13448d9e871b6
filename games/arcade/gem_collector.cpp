/*
 * Progress lives in the counters alone: CurrentStage derives the stage from them at each contact,
 * and that number also serves as the colour wanted and as the index of the indicator and the
 * target. A gem that passes the tests is counted and rewarded step by step, and a missing
 * reference is reported or skipped without stopping the rest. The tenth gem of a stage then moves
 * the display on.
 */
#include "games/arcade/gem_collector.h"

#include <string>

#include "games/arcade/gem_status_cirlec.h"
#include "games/scoring/score.h"
#include "games/arcade/ski_object.h"
#include "games/scoring/score_manager.h"
#include "games/scoring/timer.h"
#include "platform/physics/collider.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

void GemCollector::Start() {
  scoreManager_ = world().FindObjectOfType<ScoreManager>();
  if (!statusCirlecs.empty())
    if (GemStatusCirlec* first = statusCirlecs.front().get()) first->SetCurrent();
  ShowTarget(0);
}

void GemCollector::ShowTarget(int stage) {
  // All are switched off first so that one target at most is left showing; a stage past the end of
  // the list shows none.
  for (auto& t : targets)
    if (GameObject* o = t.get()) o->SetActive(false);
  if (stage < static_cast<int>(targets.size()))
    if (GameObject* o = targets[static_cast<size_t>(stage)].get()) o->SetActive(true);
}

int GemCollector::CurrentStage() const {
  // Counters of 10, 10, 3, 0 give stage 2. An empty list gives -1, and then no gem counts.
  for (size_t i = 0; i < counters.size(); ++i)
    if (counters[i] < kGemsPerStage) return static_cast<int>(i);
  return -1;
}

void GemCollector::OnTriggerEnter(Collider& other) {
  // Uncoloured objects and gems already caught (a second contact in the same
  // step, or a gem that touched two volumes) are not gems to count.
  SkiObject* gem = other.gameObject().GetComponentInParent<SkiObject>();
  // The search goes up the parents because the collider that made contact may sit on a part of the
  // gem.
  if (!gem || !gem->colored || gem->catched) return;
  int i = CurrentStage();
  if (i < 0 || static_cast<int>(gem->color) != i) return;  // another colour keeps sliding

  gem->Collected();
  ++counters[static_cast<size_t>(i)];
  if (Score* s = score.get()) s->IncreaseScore();
  else missing_.Report(*this, "score");
  // The result screen shows the game's points: without them every ski run
  // would end on "You won 0 points!".
  if (ScoreManager* manager = scoreManager_.get()) manager->IncreaseScore();
  if (Timer* t = timer.get()) t->AddTime(kAddedSeconds);
  else missing_.Report(*this, "timer");
  if (AudioSource* a = audioSource.get()) a->Play();
  else missing_.Report(*this, "audioSource");
  if (GameObject* effect = positiveEffect.get())
    world().Instantiate(*effect, transform().position(), math::Identity(), &transform());

  // The counter was below ten before this catch, so it equals ten only once per stage, on the step
  // from 9 to 10.
  if (counters[static_cast<size_t>(i)] != kGemsPerStage) return;
  // Gives null both for a stage past the end of the list and for an empty entry, so the callers
  // need one test.
  auto indicator = [&](int stage) -> GemStatusCirlec* {
    return stage < static_cast<int>(statusCirlecs.size()) ? statusCirlecs[static_cast<size_t>(stage)].get() : nullptr;
  };
  if (GemStatusCirlec* done = indicator(i)) done->Completed();
  // The last stage grows the collector too: four stages take a scale of 1 to 1.8.
  transform().localScale += Vec3{kGrowth, kGrowth, kGrowth};
  // After the last colour nothing follows, so its target stays on show.
  if (i + 1 < kStages) {
    if (GemStatusCirlec* next = indicator(i + 1)) next->SetCurrent();
    ShowTarget(i + 1);
  }
}

void GemCollector::Bind(TypeBuilder<GemCollector>& t) {
  t.Base<Behaviour>()
      .Field("counters", &GemCollector::counters)
      .Field("statusCirlecs", &GemCollector::statusCirlecs)
      .Field("targets", &GemCollector::targets)
      .Required("timer", &GemCollector::timer)
      .Required("score", &GemCollector::score)
      .Required("audioSource", &GemCollector::audioSource)
      .Field("positiveEffect", &GemCollector::positiveEffect)
      .State("scoreManager", &GemCollector::scoreManager_)
      .Check([](const GemCollector& c, CheckContext& ctx) {
        // One entry per colour: blue, yellow, purple, red.
        auto four = [&](const char* name, size_t n) {
          if (n != kStages)
            ctx.Problem(c, std::string(name) + " has " + std::to_string(n) + " entries; it needs one per colour (4)");
        };
        // The length matters: with three counters CurrentStage would give -1 after purple, and red
        // would never be asked for.
        four("counters", c.counters.size());
        four("statusCirlecs", c.statusCirlecs.size());
        four("targets", c.targets.size());
      });
}

}  // namespace gemar
