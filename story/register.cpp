/*
 * Registers the story's behaviour types with the registry the caller passes in, each under a
 * string equal to its C++ class name. It keeps no state itself, so the registry holds the whole
 * result.
 */
#include "story/register.h"

#include "platform/reflect/bind.h"
#include "story/global_flock.h"
#include "story/monarch_flock.h"
#include "story/monarch_manager.h"
#include "story/monarch_sky.h"

namespace gemar {

void RegisterStory(TypeRegistry& registry) {
  registry.Add<GlobalFlock>("GlobalFlock");
  registry.Add<GlobalFlockHandler>("GlobalFlockHandler");
  registry.Add<FlockAgent>("FlockAgent");
  registry.Add<MonarchFlock>("MonarchFlock");
  registry.Add<Flock>("Flock");
  registry.Add<MonarchFly>("MonarchFly");
  registry.Add<MonarchManager>("MonarchManager");
  registry.Add<LandOnTarget>("LandOnTarget");
  registry.Add<MonarchSky>("MonarchSky");
}

}  // namespace gemar
