// The two spawners of the electric-water games. While enabled each sends a copy
// of its template from its own place toward its target point, every
// `spawnTime` seconds (the fire spawner every 0.8 × `spawnTime`), the first
// after one wait; every spark ("Enemy") sent is counted into the process-wide
// `electrictySpawned` that the result screen "98 - Score" shows.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

template <class Kind>
class ObjectSpawner : public Behaviour {
 public:
  static constexpr int kCounterStart = -5;

  Handle<GameObject> templateObject;
  int spawnTime = 1;
  Handle<GameObject> targetPoint;
  int counter = kCounterStart;

  void OnEnable() override { StartCoroutine(Spawn(), "Spawn"); }
  void OnDisable() override { StopCoroutine("Spawn"); }
  Routine Spawn();
  // One copy now, as the routine makes it; the copy, or nullptr without a template.
  GameObject* SpawnOne();

  static void Bind(TypeBuilder<ObjectSpawner>& t);

 private:
  MissingRefs missing_;
};

struct IceSpawnKind {
  static constexpr float kWaitFactor = 1;
};
struct FireSpawnKind {
  static constexpr float kWaitFactor = 0.8f;
};

using IceObjectSpawner = ObjectSpawner<IceSpawnKind>;
using FireObjectSpawner = ObjectSpawner<FireSpawnKind>;

extern template class ObjectSpawner<IceSpawnKind>;
extern template class ObjectSpawner<FireSpawnKind>;

}  // namespace gemar
