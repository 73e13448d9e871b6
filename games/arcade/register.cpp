#include "games/arcade/register.h"

#include "games/arcade/gem_collector.h"
#include "games/arcade/gem_object.h"
#include "games/arcade/gem_status_cirlec.h"
#include "games/arcade/lane_steering.h"
#include "games/arcade/shake_object.h"
#include "games/arcade/ski_object.h"
#include "games/arcade/ski_object_spawner.h"
#include "platform/reflect/bind.h"

namespace gemar {

void RegisterArcade(TypeRegistry& registry) {
  // Referenced types first: the field codecs name them in their messages.
  registry.Add<SkiObject>("SkiObject");
  registry.Add<SkiObjectSpawner>("SkiObjectSpawner");
  registry.Add<GemStatusCirlec>("GemStatusCirlec");
  registry.Add<GemObject>("GemObject");
  registry.Add<GemCollector>("GemCollector");
  registry.Add<ShakeObject>("ShakeObject");
  registry.Add<LaneSteering>("LaneSteering");
}

}  // namespace gemar
