/*
 * Makes copies of a template on a timer and hands each one its target. OnEnable starts the cycle,
 * which waits and calls SpawnOne; SpawnOne can also be called directly and leaves the timing
 * alone.
 */
#include "games/arcade/ski_object_spawner.h"

#include "games/arcade/ski_object.h"
#include "platform/reflect/bind.h"
#include "platform/run/spawn.h"

namespace gemar {

void SkiObjectSpawner::OnEnable() { StartCoroutine(SpawnCycle(), "SpawnCycle"); }

// The first copy comes after both waits: a startDelay of 2 and a spawnTime of 3 give copies at 5,
// 8 and 11 s.
Routine SkiObjectSpawner::SpawnCycle() {
  co_await WaitForSeconds{startDelay};
  for (;;) {
    co_await WaitForSeconds{static_cast<float>(spawnTime)};
    SpawnOne();
  }
}

GameObject* SkiObjectSpawner::SpawnOne() {
  GameObject* copy = SpawnTemplate(*this, templateObject.get(), "templateObject", missing_);
  if (!copy) return nullptr;
  // A copy without a SkiObject gets no target but is still returned.
  if (auto* ski = SpawnedPart<SkiObject>(*this, *copy, "templateObject", "has no SkiObject", missing_)) ski->targetPoint = targetPoint;
  return copy;
}

void SkiObjectSpawner::Bind(TypeBuilder<SkiObjectSpawner>& t) {
  t.Base<Behaviour>()
      .Required("templateObject", &SkiObjectSpawner::templateObject)
      .Field("spawnTime", &SkiObjectSpawner::spawnTime)
      .Required("targetPoint", &SkiObjectSpawner::targetPoint)
      .Field("startDelay", &SkiObjectSpawner::startDelay);
}

}  // namespace gemar
