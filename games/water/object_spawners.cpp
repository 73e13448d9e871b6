/*
 * Runs the timed loop that sends out copies of a template. Spawn waits, calls SpawnOne and repeats
 * until OnDisable stops it; SpawnOne makes the copy, hands its FireObject the target and counts it
 * if it is a spark. The Kind parameter changes only the length of the wait.
 */
#include "games/water/object_spawners.h"

#include "games/scoring/static_value.h"
#include "games/water/incoming_objects.h"
#include "platform/reflect/bind.h"
#include "platform/run/spawn.h"

namespace gemar {

template <class Kind>
Routine ObjectSpawner<Kind>::Spawn() {
  for (;;) {
    // Read anew on each round, so a changed spawnTime applies from the next wait; a value of 5
    // gives 5 s for ice and 4 s for fire.
    co_await WaitForSeconds{static_cast<float>(spawnTime) * Kind::kWaitFactor};
    SpawnOne();
  }
}

template <class Kind>
GameObject* ObjectSpawner<Kind>::SpawnOne() {
  GameObject* copy = SpawnTemplate(*this, templateObject.get(), "templateObject", missing_);
  if (!copy) return nullptr;
  if (auto* incoming = SpawnedPart<FireObject>(*this, *copy, "templateObject", "has no FireObject to take the target", missing_))
    incoming->targetPoint = targetPoint;
  if (copy->CompareTag("Enemy")) {
    // From -5, the first spark publishes -4 and the sixth publishes 1.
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

// The template's longer members are defined in this file, so a new Kind needs its instantiation
// here and its extern line in the header.
template class ObjectSpawner<IceSpawnKind>;
template class ObjectSpawner<FireSpawnKind>;

}  // namespace gemar
