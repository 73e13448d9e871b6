#include "games/pong/hit_area.h"

#include "platform/physics/collider.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

void HitArea::OnTriggerEnter(Collider& other) {
  if (Score* s = score.get()) s->IncreaseScore();
  else missing_.Report(*this, "score");
  if (!spawnEffect) return;
  if (GameObject* model = hitEffect.get()) {
    GameObject* copy = world().Instantiate(*model, other.transform().position(), math::Identity());
    world().Destroy(copy, kEffectSeconds);
  }
}

void HitArea::Bind(TypeBuilder<HitArea>& t) {
  t.Base<Behaviour>()
      .Required("score", &HitArea::score)
      .Field("hitEffect", &HitArea::hitEffect)
      .Field("spawnEffect", &HitArea::spawnEffect);
}

}  // namespace gemar
