/*
 * Adds the Pong component types to the type registry, each under a string equal to its class name.
 * The order of the calls matters: a type that others hold handles to goes ahead of them.
 */
#include "games/pong/register.h"

#include "games/pong/ball.h"
#include "games/pong/ball_fairy.h"
#include "games/pong/bounce_surface.h"
#include "games/pong/hit_area.h"
#include "games/pong/multi_ball_trigger.h"
#include "games/pong/negative_ball_trigger.h"
#include "games/pong/plane_fill_screen.h"
#include "games/pong/pong_game_manager.h"
#include "games/pong/pong_marker.h"
#include "games/pong/pong_object.h"
#include "platform/reflect/bind.h"

namespace gemar {

void RegisterPong(TypeRegistry& registry) {
  // Referenced types first: the field codecs name them in their messages.
  registry.Add<PongGameManager>("PongGameManager");
  // Follows PongGameManager because its required `gameManager` field is a handle to that type.
  registry.Add<PongMarker>("PongMarker");
  registry.Add<Ball>("Ball");
  registry.Add<BounceSurface>("BounceSurface");
  registry.Add<MultiBallTrigger>("MultiBallTrigger");
  registry.Add<NegativeBallTrigger>("NegativeBallTrigger");
  registry.Add<PongObject>("PongObject");
  registry.Add<HitArea>("HitArea");
  registry.Add<BallFairy>("BallFairy");
  registry.Add<PlaneFillScreen>("PlaneFillScreen");
}

}  // namespace gemar
