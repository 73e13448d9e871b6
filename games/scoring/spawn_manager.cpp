/*
 * Puts a randomly picked template at a random screen point in front of the camera. A marker report
 * leads straight to SpawnRandom, while SpawnThreeBalls goes through a coroutine that shows an
 * effect first and then ends in the same SpawnRandom.
 */
#include "games/scoring/spawn_manager.h"

#include "platform/core/random.h"
#include "platform/reflect/bind.h"
#include "platform/render/camera.h"
#include "platform/run/world.h"
#include "platform/ui/screen.h"

namespace gemar {

void SpawnManager::Start() { marker_ = gameObject().GetComponentInParent<ImageTarget>(); }

void SpawnManager::OnMarkerFound() {
  MarkerEventHandler::OnMarkerFound();
  SpawnRandom();
}

void SpawnManager::Update() {
  // The spawner schedules no delayed calls of its own; scenes may, and this
  // drops them once the marker content is switched off.
  Collider* c = imageTargetCollider.get();
  // A set `spawn` keeps the delayed calls alive even while the collider is off; without a collider
  // nothing is dropped.
  if (c && !c->enabled() && !spawn) CancelInvoke();
}

// One call leads to one SpawnRandom, so to one copy at most.
void SpawnManager::SpawnThreeBalls() { StartCoroutine(SpawnAfterEffect(), "SpawnThreeBalls"); }

Routine SpawnManager::SpawnAfterEffect() {
  Camera* camera = Camera::main(world());
  // Without a camera or a template the effect is left out, but the wait and the spawn still
  // follow.
  if (spawnEffect && camera)
    if (GameObject* effect = effectTemplate.get())
      world().Instantiate(*effect, camera->transform().position() + camera->transform().forward(), math::Identity());
  co_await WaitForSeconds{kEffectLead};
  SpawnRandom();
}

void SpawnManager::SpawnRandom() {
  Camera* camera = Camera::main(world());
  if (!camera || objectTemplates.empty()) return;
  float sx = static_cast<float>(Random::Range(0, Screen::width()));
  float sy = static_cast<float>(Random::Range(0, Screen::height()));
  Vec3 position = camera->ScreenToWorldPoint({sx, sy, 2 * camera->nearClipPlane});
  // The upper bound is exclusive: with three templates `pick` is 0, 1 or 2. An empty slot that
  // gets picked spawns nothing.
  int pick = Random::Range(0, static_cast<int>(objectTemplates.size()));
  if (GameObject* model = objectTemplates[static_cast<size_t>(pick)].get())
    world().Instantiate(*model, position, camera->transform().rotation());
}

void SpawnManager::Bind(TypeBuilder<SpawnManager>& t) {
  t.Base<MarkerEventHandler>()
      .Field("objectTemplates", &SpawnManager::objectTemplates)
      .Field("imageTargetCollider", &SpawnManager::imageTargetCollider)
      .Field("spawn", &SpawnManager::spawn)
      .Field("scaleFactor", &SpawnManager::scaleFactor)
      .Field("effectTemplate", &SpawnManager::effectTemplate)
      .Field("spawnEffect", &SpawnManager::spawnEffect)
      .Op("SpawnRandom", &SpawnManager::SpawnRandom)
      .Op("SpawnThreeBalls", &SpawnManager::SpawnThreeBalls);
}

}  // namespace gemar
