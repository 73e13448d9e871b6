/*
 * The ball's position is rebuilt each frame from the place stored in Start and a sine of the
 * world's time, so no error builds up and any other move is overwritten. A touch asks the spawner
 * for a replacement and schedules the removal; until then the ball keeps bobbing.
 */
#include "games/arcade/floating_ball.h"

#include <cmath>

#include "games/scoring/scene_checks.h"
#include "games/scoring/screen_random_spawner.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

void FloatingBall::Start() {
  tempPos = transform().position();
  tempVal = tempPos.y;
  randomSpawner = world().FindObjectOfType<ScreenRandomSpawner>();
}

void FloatingBall::Update() {
  float t = static_cast<float>(world().time().time);
  // With amplitude 0.5 and speed 2 the height swings 0.5 either way, once every 2π / 2, about 3.14
  // s. Balls with equal speed bob in step, since they share the clock.
  transform().SetPosition({tempPos.x, tempVal + amplitude * std::sin(speed * t), tempPos.z});
}

void FloatingBall::OnTriggerEnter(Collider&) {
  // A missing spawner is reported, but the ball is still removed below.
  if (ScreenRandomSpawner* spawner = randomSpawner.get()) spawner->SpawnRandom();
  else missing_.Report(*this, "randomSpawner", "found no ScreenRandomSpawner in the scene");
  world().Destroy(&gameObject(), kRemoveSeconds);
}

void FloatingBall::Bind(TypeBuilder<FloatingBall>& t) {
  t.Base<Behaviour>()
      .Field("amplitude", &FloatingBall::amplitude)
      .Field("speed", &FloatingBall::speed)
      .State("tempVal", &FloatingBall::tempVal)
      .State("tempPos", &FloatingBall::tempPos)
      .State("randomSpawner", &FloatingBall::randomSpawner)
      .Check([](const FloatingBall& s, CheckContext& ctx) {
        if (!SceneHas(ctx, RegistryOf(s.world()).Of<ScreenRandomSpawner>()))
          ctx.Problem(s, "the scene has no ScreenRandomSpawner to place a new ball");
      });
}

}  // namespace gemar
