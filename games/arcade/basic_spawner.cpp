/*
 * Creates copies of a template, either at the spawner or at a random point in the main camera's
 * view. The autoSpawn flag is shared state: Start reads it to decide whether to begin, RepeatSpawn
 * tests it before each copy, and StartSpawning and StopSpawning set it.
 */
#include "games/arcade/basic_spawner.h"

#include "platform/core/random.h"
#include "platform/reflect/bind.h"
#include "platform/render/camera.h"
#include "platform/run/spawn.h"
#include "platform/run/world.h"

namespace gemar {

void BasicSpawner::Start() {
  if (!autoSpawn) return;
  StartCoroutine(RepeatSpawn(), "RepeatSpawn");
  // The coroutine spawns at the spawner right away, while this second series waits one delay
  // before its first copy in view.
  InvokeRepeating("SpawnWithinViewport", static_cast<float>(delay), static_cast<float>(delay));
}

void BasicSpawner::StartSpawning() {
  // Must be set before the coroutine starts, or its loop would end without a single spawn.
  autoSpawn = true;
  StartCoroutine(RepeatSpawn(), "RepeatSpawn");
}

void BasicSpawner::StopSpawning() {
  autoSpawn = false;
  StopAllCoroutines();
}

Routine BasicSpawner::RepeatSpawn() {
  while (autoSpawn) {
    Spawn();
    co_await WaitForSeconds{static_cast<float>(delay)};
  }
}

void BasicSpawner::Spawn() {
  GameObject* copy = SpawnTemplate(*this, spawnTemplate.get(), "spawnTemplate", missing_, transform());
  if (!copy) return;
  // The copy is placed while it is still a child, so a zero local pose means the spawner's own.
  // Detaching comes last; zeroing after it would send the copy to the world origin.
  copy->transform().localPosition = {0, 0, 0};
  copy->transform().localRotation = math::Identity();
  if (!parenting) copy->transform().SetParent(nullptr, true);
}

void BasicSpawner::SpawnWithinViewport() {
  GameObject* model = spawnTemplate.get();
  Camera* camera = Camera::main(world());
  if (!model || !camera) {
    missing_.Report(*this, model ? "the main camera" : "spawnTemplate", "is missing");
    return;
  }
  // Leaves a margin of 5% at each edge of the view, so the copy's origin does not land on the
  // border.
  float vx = Random::Range(0.05f, 0.95f);
  float vy = Random::Range(0.05f, 0.95f);
  Vec3 at = camera->ViewportToWorldPoint({vx, vy, kViewDistance});
  world().Instantiate(*model, at, model->transform().localRotation);
}

void BasicSpawner::Bind(TypeBuilder<BasicSpawner>& t) {
  t.Base<Behaviour>()
      .Required("spawnTemplate", &BasicSpawner::spawnTemplate)
      .Field("autoSpawn", &BasicSpawner::autoSpawn)
      .Field("delay", &BasicSpawner::delay)
      .Field("parenting", &BasicSpawner::parenting)
      .Op("StartSpawning", &BasicSpawner::StartSpawning)
      .Op("StopSpawning", &BasicSpawner::StopSpawning)
      .Op("Spawn", &BasicSpawner::Spawn)
      .Op("SpawnWithinViewport", &BasicSpawner::SpawnWithinViewport);
}

}  // namespace gemar
