/*
 * Gives each trigger contact two independent reactions, a counted hit and an optional effect at
 * the other object's position. An unset score is reported and does not hold back the effect.
 */
#include "games/pong/hit_area.h"

#include "games/pong/effect_copy.h"
#include "platform/physics/collider.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

void HitArea::OnTriggerEnter(Collider& other) {
  if (Score* s = score.get()) s->IncreaseScore();
  else missing_.Report(*this, "score");
  if (spawnEffect) SpawnEffectCopy(world(), hitEffect, other.transform().position());
}

void HitArea::Bind(TypeBuilder<HitArea>& t) {
  t.Base<Behaviour>()
      .Required("score", &HitArea::score)
      .Field("hitEffect", &HitArea::hitEffect)
      .Field("spawnEffect", &HitArea::spawnEffect);
}

}  // namespace gemar
