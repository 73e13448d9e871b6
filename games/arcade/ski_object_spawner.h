// Spawns sliding objects at the top of the ski run: after `startDelay`
// seconds, one copy of its template every `spawnTime` seconds, at the
// spawner's place and turn, each sent to the spawner's target point. Every
// enabling starts a further spawn cycle; a cycle ends only when the spawner's
// object is made inactive or removed (disabling the spawner alone leaves it).
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class SkiObjectSpawner : public Behaviour {
 public:
  Handle<GameObject> templateObject;
  int spawnTime = 1;
  Handle<GameObject> targetPoint;
  float startDelay = 0;

  void OnEnable() override;
  // One copy now, as the cycle makes it; the copy, or nullptr without a template.
  GameObject* SpawnOne();

  static void Bind(TypeBuilder<SkiObjectSpawner>& t);

 private:
  Routine SpawnCycle();
  MissingRefs missing_;
};

}  // namespace gemar
