/*
 * Places copies of templates at random screen points through one coroutine, SpawnDelayed. Update
 * starts it when the countdown runs out, SpawnRandom starts it on request, so several can be
 * waiting at the same time. They share `counter` and `scale`, which carry the shrinking from one
 * spawn to the next.
 */
#include "games/scoring/screen_random_spawner.h"

#include "platform/core/random.h"
#include "platform/reflect/bind.h"
#include "platform/render/camera.h"
#include "platform/run/world.h"
#include "platform/ui/screen.h"

namespace gemar {

void ScreenRandomSpawner::Start() {
  scale = 100;
  timer = 1;
}

void ScreenRandomSpawner::Update() {
  if (!autoSpawn) return;
  timer -= world().time().deltaTime;
  if (timer < 0) {
    // Set afresh, not added to, so the overshoot of a slow frame is dropped. With `autoSpawn` on
    // from the start, the first copy comes after about 2 s: 1 s of countdown and then kSpawnDelay.
    timer = static_cast<float>(repeatTime);
    StartCoroutine(SpawnDelayed(), "SpawnDelayed");
  }
}

void ScreenRandomSpawner::StartSpawn() { autoSpawn = true; }
// Stops the countdown; a SpawnDelayed that is already waiting still places its copies.
void ScreenRandomSpawner::StopSpawn() { autoSpawn = false; }
void ScreenRandomSpawner::SpawnRandom() { StartCoroutine(SpawnDelayed(), "SpawnDelayed"); }

Routine ScreenRandomSpawner::SpawnDelayed() {
  co_await WaitForSeconds{kSpawnDelay};
  ++counter;
  GameObject* considered = SpawnAtRandomPoint(templateObject, "templateObject");
  if (secondaryTemplate.assigned()) {
    // The upper bound of the integer range is exclusive, so the wait is 1 or 2 s.
    co_await WaitForSeconds{static_cast<float>(Random::Range(1, 3))};
    considered = SpawnAtRandomPoint(secondaryTemplate, "secondaryTemplate");
  }
  if (shrink && counter % kShrinkEvery == 0) {
    // Lowered step by step, but never to nothing (or below): from the 100th
    // copy on the smallest copies stay at 5 %.
    if (scale - kShrinkStep >= kSmallestScale) scale -= kShrinkStep;
    // Acts on the copy placed last, the secondary one if there is one, and multiplies its own
    // scale: at 95, a copy scaled 2 becomes 1.9.
    if (considered) considered->transform().localScale *= scale * 0.01f;
  }
}

GameObject* ScreenRandomSpawner::SpawnAtRandomPoint(const Handle<GameObject>& model, const char* field) {
  GameObject* m = model.get();
  if (!m) {
    missing_.Report(*this, field);
    return nullptr;
  }
  Camera* camera = Camera::main(world());
  if (!camera) {
    missing_.Report(*this, "the main camera", "is missing");
    return nullptr;
  }
  float sx = Random::Range(0.0f, kScreenShare * static_cast<float>(Screen::width()));
  float sy = Random::Range(0.0f, kScreenShare * static_cast<float>(Screen::height()));
  Vec3 at = camera->ScreenToWorldPoint({sx, sy, kDepthInNearClips * camera->nearClipPlane});
  GameObject* copy = world().Instantiate(*m, at, math::Identity(), &transform());
  // Turned like the spawner, its parent, instead of like the world.
  if (copy) copy->transform().localRotation = math::Identity();
  return copy;
}

void ScreenRandomSpawner::Bind(TypeBuilder<ScreenRandomSpawner>& t) {
  t.Base<Behaviour>()
      .Required("templateObject", &ScreenRandomSpawner::templateObject)
      .Field("secondaryTemplate", &ScreenRandomSpawner::secondaryTemplate)
      .Field("shrink", &ScreenRandomSpawner::shrink)
      .Field("scale", &ScreenRandomSpawner::scale)
      .State("counter", &ScreenRandomSpawner::counter)
      .Field("autoSpawn", &ScreenRandomSpawner::autoSpawn)
      .Field("repeatTime", &ScreenRandomSpawner::repeatTime)
      .Field("timer", &ScreenRandomSpawner::timer)
      .Op("StartSpawn", &ScreenRandomSpawner::StartSpawn)
      .Op("StopSpawn", &ScreenRandomSpawner::StopSpawn)
      .Op("SpawnRandom", &ScreenRandomSpawner::SpawnRandom)
      .Op("SpawnDelayed", &ScreenRandomSpawner::SpawnDelayed);
}

}  // namespace gemar
