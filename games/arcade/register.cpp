/*
 * Enters the behaviours of the arcade mini-games into the registry the caller passes in, pairing
 * each class with the string it is registered under. The calls run from top to bottom and keep no
 * state of their own, so their order is the order of registration. A new behaviour of these games
 * needs its include and its own line here, placed above the types whose fields refer to it.
 */
#include "games/arcade/register.h"

#include "games/arcade/arrows.h"
#include "games/arcade/basic_spawner.h"
#include "games/arcade/basket.h"
#include "games/arcade/bubbles.h"
#include "games/arcade/dragon.h"
#include "games/arcade/floating_ball.h"
#include "games/arcade/gem_collector.h"
#include "games/arcade/gem_object.h"
#include "games/arcade/gem_status_cirlec.h"
#include "games/arcade/lane_steering.h"
#include "games/arcade/meteors.h"
#include "games/arcade/shake_object.h"
#include "games/arcade/simple_ball.h"
#include "games/arcade/ski_object.h"
#include "games/arcade/ski_object_spawner.h"
#include "platform/reflect/bind.h"

namespace gemar {

void RegisterArcade(TypeRegistry& registry) {
  // Referenced types first: the field codecs name them in their messages.
  registry.Add<SkiObject>("SkiObject");
  registry.Add<SkiObjectSpawner>("SkiObjectSpawner");
  // The string repeats the class name letter for letter, odd spelling included, as do the other
  // entries; renaming one means renaming both.
  registry.Add<GemStatusCirlec>("GemStatusCirlec");
  registry.Add<GemObject>("GemObject");
  registry.Add<GemCollector>("GemCollector");
  registry.Add<ShakeObject>("ShakeObject");
  registry.Add<LaneSteering>("LaneSteering");
  registry.Add<SimpleBall>("SimpleBall");
  registry.Add<DragonAdvanced>("DragonAdvanced");
  registry.Add<DragonHead>("DragonHead");
  registry.Add<FloatingBall>("FloatingBall");
  registry.Add<BasicSpawner>("BasicSpawner");
  registry.Add<BallSpawner>("BallSpawner");
  registry.Add<BallController>("BallController");
  registry.Add<Basket>("Basket");
  registry.Add<Bubble>("Bubble");
  registry.Add<BubbleSpawner>("BubbleSpawner");
  registry.Add<Rotate_the_object>("Rotate_the_object");
  registry.Add<Arrow>("Arrow");
  registry.Add<ArrowShoot>("ArrowShoot");
  registry.Add<MeteorObject>("MeteorObject");
  registry.Add<MeteorSpawner>("MeteorSpawner");
}

}  // namespace gemar
