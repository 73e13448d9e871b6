/*
 * Judges each object that enters a target's trigger and answers with a hit count and an effect.
 * The three target classes hand their own references to one shared template, Arrive, which sorts
 * the object by IsWrong and returns whether it was good; only the chest target uses that result.
 * The ice and chest targets fetch a reference in Start, so Start has to run before the first
 * contact.
 */
#include "games/water/hit_effect_spawners.h"

#include "games/water/stats_script.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

// The search is case-sensitive and matches anywhere in the name: "ball_wrong_2" is wrong, while
// "Wrong ball" counts as good.
bool IsWrong(const GameObject& thrown) { return thrown.name.find("wrong") != std::string::npos; }

namespace {
// One arrival at a target: counts it on `stats` (when set) and leaves the
// matching effect. Returns whether it was a good one.
template <class Stats>
bool Arrive(Behaviour& target, const Handle<Stats>& stats, const Handle<GameObject>& positiveEffect,
            const Handle<GameObject>& negativeEffect, Collider& other) {
  World& world = target.world();
  Vec3 at = other.transform().position();
  if (IsWrong(other.gameObject())) {
    if (Stats* s = stats.get()) s->DecreaseHitCount();
    // Parented to the target, this effect moves with it; the positive one below gets no parent.
    if (GameObject* e = negativeEffect.get()) world.Instantiate(*e, at, math::Identity(), &target.transform());
    return false;
  }
  if (Stats* s = stats.get()) s->IncreaseHitCount();
  // Decided at compile time: only the StatsScriptIce instantiation contains the log call, and it
  // logs even when stats is empty.
  if constexpr (std::is_same_v<Stats, StatsScriptIce>) world.log().Write(HitEffectSpawnerScriptIce::kHitLine);
  if (GameObject* e = positiveEffect.get()) world.Instantiate(*e, at, math::Identity());
  return true;
}
}  // namespace

void HitEffectSpawnerScript::OnTriggerEnter(Collider& other) { Arrive(*this, stats, positiveEffect, negativeEffect, other); }

void HitEffectSpawnerScript::Bind(TypeBuilder<HitEffectSpawnerScript>& t) {
  t.Base<Behaviour>()
      .Field("stats", &HitEffectSpawnerScript::stats)
      .Field("positiveEffect", &HitEffectSpawnerScript::positiveEffect)
      .Field("negativeEffect", &HitEffectSpawnerScript::negativeEffect);
}

void HitEffectSpawnerScriptIce::Start() { stats = world().FindObjectOfType<StatsScriptIce>(); }

void HitEffectSpawnerScriptIce::OnTriggerEnter(Collider& other) {
  Arrive(*this, stats, positiveEffect, negativeEffect, other);
}

void HitEffectSpawnerScriptIce::Bind(TypeBuilder<HitEffectSpawnerScriptIce>& t) {
  t.Base<Behaviour>()
      .State("stats", &HitEffectSpawnerScriptIce::stats)
      .Field("positiveEffect", &HitEffectSpawnerScriptIce::positiveEffect)
      .Field("negativeEffect", &HitEffectSpawnerScriptIce::negativeEffect);
}

void ChestHitEffectSpawnerScript::Start() {
  // With no chest set, animator is left unfilled; hits are still counted, and a good one reports
  // the gap.
  if (GameObject* c = chest.get()) animator = c->GetComponent<Animator>();
}

void ChestHitEffectSpawnerScript::OnTriggerEnter(Collider& other) {
  // A wrong object has been counted and shown by now but must not set the chest moving.
  if (!Arrive(*this, stats, positiveEffect, negativeEffect, other)) return;
  if (Animator* a = animator.get()) a->Play(kHitState);
  else missing_.Report(*this, "chest", "has no Animator to play \"scale\"");
}

void ChestHitEffectSpawnerScript::Bind(TypeBuilder<ChestHitEffectSpawnerScript>& t) {
  t.Base<Behaviour>()
      .Field("stats", &ChestHitEffectSpawnerScript::stats)
      .Field("positiveEffect", &ChestHitEffectSpawnerScript::positiveEffect)
      .Field("chest", &ChestHitEffectSpawnerScript::chest)
      .State("animator", &ChestHitEffectSpawnerScript::animator)
      .Field("negativeEffect", &ChestHitEffectSpawnerScript::negativeEffect);
}

}  // namespace gemar
