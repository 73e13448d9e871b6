/*
 * Adds the behaviours of the water and ice games to the type registry, each under a string equal
 * to its C++ type name. The calls run in one fixed order, which matters where one type holds a
 * handle to another.
 */
#include "games/water/register.h"

#include "games/water/chest_sound_events.h"
#include "games/water/cristal.h"
#include "games/water/fire_ball.h"
#include "games/water/hit_effect_spawners.h"
#include "games/water/hit_objects.h"
#include "games/water/ice_wand.h"
#include "games/water/incoming_objects.h"
#include "games/water/object_spawners.h"
#include "games/water/spawn_manager_script.h"
#include "games/water/stats_script.h"
#include "platform/reflect/bind.h"

namespace gemar {

void RegisterWater(TypeRegistry& registry) {
  // Referenced types first: the field codecs name them in their messages.
  registry.Add<StatsScript>("StatsScript");
  registry.Add<StatsScriptIce>("StatsScriptIce");
  // Cristal holds a Handle to CristalManager, so the manager goes in first.
  registry.Add<CristalManager>("CristalManager");
  registry.Add<Cristal>("Cristal");
  registry.Add<IceWand>("IceWand");
  registry.Add<FireBall>("FireBall");
  registry.Add<IceObject>("IceObject");
  registry.Add<FireObject>("FireObject");
  // This and the fire spawner are two instantiations of one template, ObjectSpawner; each is a
  // type of its own and needs its own entry.
  registry.Add<IceObjectSpawner>("IceObjectSpawner");
  registry.Add<FireObjectSpawner>("FireObjectSpawner");
  registry.Add<SpawnManagerScript>("SpawnManagerScript");
  registry.Add<SpawnManagerScriptIce>("SpawnManagerScriptIce");
  registry.Add<HitObjectScript>("HitObjectScript");
  registry.Add<HitObjectScriptIce>("HitObjectScriptIce");
  registry.Add<HitEffectSpawnerScript>("HitEffectSpawnerScript");
  registry.Add<HitEffectSpawnerScriptIce>("HitEffectSpawnerScriptIce");
  registry.Add<ChestHitEffectSpawnerScript>("ChestHitEffectSpawnerScript");
  registry.Add<ChestSoundEvents>("ChestSoundEvents");
  registry.Add<DestroyByTime>("DestroyByTime");
}

}  // namespace gemar
