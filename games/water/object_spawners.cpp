#include "games/water/object_spawners.h"

#include "games/scoring/static_value.h"
#include "games/water/incoming_objects.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

template <class Kind>
Routine ObjectSpawner<Kind>::Spawn() {
  for (;;) {
    co_await WaitForSeconds{static_cast<float>(spawnTime) * Kind::kWaitFactor};
    SpawnOne();
  }
}

template <class Kind>
GameObject* ObjectSpawner<Kind>::SpawnOne() {
  GameObject* model = templateObject.get();
  if (!model) {
    missing_.Report(*this, "templateObject");
    return nullptr;
  }
  GameObject* copy = world().Instantiate(*model, transform().position(), transform().rotation());
  if (!copy) return nullptr;
  if (auto* incoming = copy->GetComponent<FireObject>()) incoming->targetPoint = targetPoint;
  else missing_.Report(*this, "templateObject", "has no FireObject to take the target");
  if (copy->CompareTag("Enemy")) {
    ++counter;
    StaticValue::electrictySpawned = counter;
  }
  return copy;
}

template <class Kind>
void ObjectSpawner<Kind>::Bind(TypeBuilder<ObjectSpawner>& t) {
  t.template Base<Behaviour>()
      .Required("templateObject", &ObjectSpawner::templateObject)
      .Field("spawnTime", &ObjectSpawner::spawnTime)
      .Required("targetPoint", &ObjectSpawner::targetPoint)
      .State("counter", &ObjectSpawner::counter)
      .Op("Spawn", &ObjectSpawner::Spawn)
      .Check([](const ObjectSpawner& s, CheckContext& ctx) {
        if (const GameObject* model = s.templateObject.get(); model && !model->GetComponent<FireObject>())
          ctx.Problem(s, "templateObject has no FireObject to hand the target to");
      });
}

template class ObjectSpawner<IceSpawnKind>;
template class ObjectSpawner<FireSpawnKind>;

}  // namespace gemar
