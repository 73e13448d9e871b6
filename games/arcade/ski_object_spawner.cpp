#include "games/arcade/ski_object_spawner.h"

#include "games/arcade/ski_object.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

void SkiObjectSpawner::OnEnable() { StartCoroutine(SpawnCycle(), "SpawnCycle"); }

Routine SkiObjectSpawner::SpawnCycle() {
  co_await WaitForSeconds{startDelay};
  for (;;) {
    co_await WaitForSeconds{static_cast<float>(spawnTime)};
    SpawnOne();
  }
}

GameObject* SkiObjectSpawner::SpawnOne() {
  GameObject* model = templateObject.get();
  if (!model) {
    missing_.Report(*this, "templateObject");
    return nullptr;
  }
  GameObject* copy = world().Instantiate(*model, transform().position(), transform().rotation());
  if (!copy) return nullptr;
  if (auto* ski = copy->GetComponent<SkiObject>()) ski->targetPoint = targetPoint;
  else missing_.Report(*this, "templateObject", "has no SkiObject");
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
