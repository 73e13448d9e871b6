/*
 * Adds nine behaviour types to the caller's registry, each under a string equal to its class name.
 * Nothing is instantiated here, and a behaviour left off this list is not registered by this call.
 */
#include "games/butterflies/register.h"

#include "games/butterflies/bug_swarm.h"
#include "games/butterflies/butterfly_catcher.h"
#include "games/butterflies/spawners.h"
#include "platform/reflect/bind.h"

namespace gemar {

void RegisterButterflies(TypeRegistry& registry) {
  registry.Add<ButterflyFlower>("ButterflyFlower");
  registry.Add<ButterflyCatcher>("ButterflyCatcher");
  registry.Add<BugsAI>("BugsAI");
  registry.Add<SwarmAI>("SwarmAI");
  registry.Add<BugTarget>("BugTarget");
  registry.Add<BugClick>("BugClick");
  registry.Add<BugRegionSpawner>("BugRegionSpawner");
  registry.Add<SpawnDespawn>("SpawnDespawn");
  registry.Add<TargetPositioner>("TargetPositioner");
}

}  // namespace gemar
