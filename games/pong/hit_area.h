// The hit area of the hit-area ball: each trigger contact counts a hit on the
// arcade `Score` counter and can leave an effect where the ball was.
#pragma once

#include "games/scoring/score.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class HitArea : public Behaviour {
 public:

  Handle<Score> score;
  Handle<GameObject> hitEffect;  // template
  bool spawnEffect = false;

  void OnTriggerEnter(Collider& other) override;

  static void Bind(TypeBuilder<HitArea>& t);

 private:
  MissingRefs missing_;
};

}  // namespace gemar
