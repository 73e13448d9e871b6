/*
 * Fills and empties the flock list that the butterflies read through FlockCentre. Both flock
 * objects set the goal to their own position, spawn through SpawnFlock and from then on let
 * WanderGoal move the goal in Update. The handler ties the list to its marker: a find fills it,
 * and a loss or the timed removal empties it.
 */
#include "story/global_flock.h"

#include <string>

#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

void GlobalFlock::Start() {
  goalPos = transform().position();
  allButterfly = SpawnFlock(*this, butterflyTemplates, areaSize, numButterflies, ordered, missing_);
}

void GlobalFlock::Update() { WanderGoal(areaSize, goalPos); }

void GlobalFlock::Bind(TypeBuilder<GlobalFlock>& t) {
  t.Base<Behaviour>()
      .Field("butterflyTemplates", &GlobalFlock::butterflyTemplates)
      .Field("areaSize", &GlobalFlock::areaSize)
      .Field("numButterflies", &GlobalFlock::numButterflies)
      .Field("allButterfly", &GlobalFlock::allButterfly)
      .Field("goalPos", &GlobalFlock::goalPos)
      .Field("ordered", &GlobalFlock::ordered)
      .Check([](const GlobalFlock& f, CheckContext& ctx) {
        CheckFlockTemplates(f, ctx, f.butterflyTemplates);
        if (f.ordered && f.numButterflies > static_cast<int>(f.butterflyTemplates.size()))
          ctx.Problem(f, "ordered: numButterflies (" + std::to_string(f.numButterflies) + ") is more than the " +
                             std::to_string(f.butterflyTemplates.size()) + " butterflyTemplates");
      });
}

void GlobalFlockHandler::OnMarkerFound() {
  MarkerEventHandler::OnMarkerFound();
  goalPos = transform().position();
  allButterfly = SpawnFlock(*this, butterflyTemplates, areaSize, numButterflies, false, missing_);
  if (destroy) StartCoroutine(DestroyButterflies(), "DestroyButterflies");
}

void GlobalFlockHandler::OnMarkerLost() {
  MarkerEventHandler::OnMarkerLost();
  // Entries may be null already, because their template was empty or the timed removal has taken
  // them.
  for (auto& entry : allButterfly) {
    if (GameObject* b = entry.get()) world().Destroy(b);
    entry = nullptr;
  }
  allButterfly.clear();
  // A removal still waiting from this find would otherwise go on and take butterflies of the next
  // one.
  StopAllCoroutines();
}

// With 15 butterflies the first goes 10 s after the start, the last at about 24 s, and the list is
// cleared a second later.
Routine GlobalFlockHandler::DestroyButterflies() {
  co_await WaitForSeconds{10};
  for (int c = 0; c < numButterflies; ++c) {
    if (static_cast<size_t>(c) < allButterfly.size()) {
      if (GameObject* b = allButterfly[static_cast<size_t>(c)].get()) world().Destroy(b);
      // The entry is nulled, not erased, so the remaining butterflies keep the list index they
      // were given when spawned.
      allButterfly[static_cast<size_t>(c)] = nullptr;
    }
    // A null entry takes its second too, so the pace follows the list index and not the number of
    // butterflies alive.
    co_await WaitForSeconds{1};
  }
  allButterfly.clear();
}

void GlobalFlockHandler::Update() { WanderGoal(areaSize, goalPos); }

void GlobalFlockHandler::Bind(TypeBuilder<GlobalFlockHandler>& t) {
  t.Base<MarkerEventHandler>()
      .Field("butterflyTemplates", &GlobalFlockHandler::butterflyTemplates)
      .Field("areaSize", &GlobalFlockHandler::areaSize)
      .Field("numButterflies", &GlobalFlockHandler::numButterflies)
      .Field("allButterfly", &GlobalFlockHandler::allButterfly)
      .Field("goalPos", &GlobalFlockHandler::goalPos)
      .Field("destroy", &GlobalFlockHandler::destroy)
      .Op("DestroyButterflies", &GlobalFlockHandler::DestroyButterflies)
      .Check([](const GlobalFlockHandler& f, CheckContext& ctx) { CheckFlockTemplates(f, ctx, f.butterflyTemplates); });
}

}  // namespace gemar
