/*
 * Puts objects into the scene at run time in three independent ways. One behaviour waits once and
 * then instantiates a batch under itself. Another removes its current object and, through a
 * coroutine, places a fresh copy a second later, on a repeating timer or when called. The third
 * moves an existing object and switches it on. The two that instantiate look their templates up at
 * the moment of use and report an unset one through missing_.
 */
#include "games/butterflies/spawners.h"

#include <algorithm>
#include <string>

#include "platform/core/random.h"
#include "platform/reflect/bind.h"
#include "platform/run/spawn.h"
#include "platform/run/world.h"

namespace gemar {

void BugRegionSpawner::Start() { StartCoroutine(SpawnCooker(), "SpawnCooker"); }

Routine BugRegionSpawner::SpawnCooker() {
  co_await WaitForSeconds{Random::Range(spawnTimerRange.x, spawnTimerRange.y)};
  // The cast drops the fraction: with the default range of 5 to 10, a draw of 7.9 adds 7 bugs.
  Spawn(static_cast<int>(Random::Range(spawnAmmountRange.x, spawnAmmountRange.y)));
}

void BugRegionSpawner::Spawn(int ammount) {
  GameObject* model = Bug.get();
  if (!model) {
    missing_.Report(*this, "Bug");
    return;
  }
  // An amount of zero or less adds nothing.
  for (int i = 0; i < ammount; ++i) world().Instantiate(*model, &transform());
}

void BugRegionSpawner::Bind(TypeBuilder<BugRegionSpawner>& t) {
  t.Base<Behaviour>()
      .Field("xRegionSize", &BugRegionSpawner::xRegionSize)
      .Field("yRegionSize", &BugRegionSpawner::yRegionSize)
      .Field("spawnTimerRange", &BugRegionSpawner::spawnTimerRange)
      .Field("spawnAmmountRange", &BugRegionSpawner::spawnAmmountRange)
      .Required("Bug", &BugRegionSpawner::Bug)
      .Field("autoSpawn", &BugRegionSpawner::autoSpawn)
      .Op("SpawnCooker", &BugRegionSpawner::SpawnCooker)
      .Op("Spawn", &BugRegionSpawner::Spawn);
}

void SpawnDespawn::Start() {
  // The method is passed by name, so this string has to stay equal to the Op name in Bind. Both
  // times are whole seconds.
  if (autoSpawn) InvokeRepeating("SpawnRandom", static_cast<float>(delay), static_cast<float>(repeat));
}

// The old object goes at once and the new one comes after the wait in PlaceNext, so the spot is
// empty for a second.
void SpawnDespawn::SpawnRandom() {
  DeSpawn();
  StartCoroutine(PlaceNext(), "PlaceNext");
}

void SpawnDespawn::DeSpawn() {
  if (GameObject* o = spawnObject.get()) world().Destroy(o);
}

Routine SpawnDespawn::PlaceNext() {
  co_await WaitForSeconds{1};
  // The pick is between the first two templates; with fewer, among those there are.
  int choices = static_cast<int>(std::min<size_t>(spawnTemplates.size(), 2));
  // A single template is reported but still used; an empty list is reported and ends the coroutine
  // before an index is drawn.
  if (choices < 2) missing_.Report(*this, "spawnTemplates", "has fewer than two templates");
  if (choices == 0) co_return;
  GameObject* model = spawnTemplates[static_cast<size_t>(Random::Range(0, choices))].get();
  if (!model) {
    missing_.Report(*this, "spawnTemplates", "has an empty entry");
    co_return;
  }
  GameObject* copy = world().Instantiate(*model, &transform());
  if (!copy) co_return;
  // The copy is a child of this object, so a zero local position puts it exactly on the spawner,
  // whatever offset the template had.
  copy->transform().localPosition = {0, 0, 0};
  // DeSpawn finds the copy through this handle in the next round.
  spawnObject = copy;
}

// Uses the single spawnTemplate without a wait. When no copy comes back, spawnObject keeps its
// earlier value.
void SpawnDespawn::Spawn() {
  if (GameObject* copy = SpawnTemplate(*this, spawnTemplate.get(), "spawnTemplate", missing_)) spawnObject = copy;
}

void SpawnDespawn::Bind(TypeBuilder<SpawnDespawn>& t) {
  t.Base<Behaviour>()
      .Field("spawnTemplate", &SpawnDespawn::spawnTemplate)
      .State("spawnObject", &SpawnDespawn::spawnObject)
      .Field("spawnTemplates", &SpawnDespawn::spawnTemplates)
      .Field("autoSpawn", &SpawnDespawn::autoSpawn)
      .Field("delay", &SpawnDespawn::delay)
      .Field("repeat", &SpawnDespawn::repeat)
      .Op("SpawnRandom", &SpawnDespawn::SpawnRandom)
      .Op("DeSpawn", &SpawnDespawn::DeSpawn)
      .Op("Spawn", &SpawnDespawn::Spawn)
      .Check([](const SpawnDespawn& s, CheckContext& ctx) {
        if (s.spawnTemplates.size() < 2)
          ctx.Problem(s, "spawnTemplates has " + std::to_string(s.spawnTemplates.size()) +
                             " entries; it picks between two");
      });
}

void TargetPositioner::Start() {
  if (GameObject* o = mainObject.get()) o->SetActive(false);
}

void TargetPositioner::TargetFound() {
  GameObject* o = mainObject.get();
  if (!o) return;
  // Moved before it is switched on, so that it does not show at its old place first.
  o->transform().SetPosition(transform().position());
  o->SetActive(true);
}

void TargetPositioner::TargetLost() {}

void TargetPositioner::Bind(TypeBuilder<TargetPositioner>& t) {
  t.Base<Behaviour>()
      .Field("mainObject", &TargetPositioner::mainObject)
      .Op("TargetFound", &TargetPositioner::TargetFound)
      .Op("TargetLost", &TargetPositioner::TargetLost);
}

}  // namespace gemar
