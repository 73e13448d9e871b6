/*
 * An endless coroutine copies bubbles as children of the spawner, and each bubble then runs by
 * itself. It ends in one of two ways, whichever comes first: the removal that Start schedules, or
 * the Pop routine that the first touch starts. Update keeps moving the bubble while Pop makes it
 * grow.
 */
#include "games/arcade/bubbles.h"

#include "platform/core/random.h"
#include "platform/reflect/bind.h"
#include "platform/render/camera.h"
#include "platform/run/world.h"

namespace gemar {

// Scheduled up front, so an untouched bubble vanishes without sound or effect.
void Bubble::Start() { world().Destroy(&gameObject(), lifeTime); }

void Bubble::Update() { transform().Translate(math::Forward() * world().time().deltaTime); }

void Bubble::OnTriggerEnter(Collider&) {
  if (popping_) return;
  popping_ = true;
  StartCoroutine(Pop(), "Pop");
}

Routine Bubble::Pop() {
  co_await NextFrame{};
  // Only x is tested: from a scale of 0.2 the growth takes (1 - 0.2) / 4 = 0.2 s, and a bubble
  // already at 1 skips it.
  while (transform().localScale.x < 1) {
    transform().localScale += Vec3(kGrowRate) * world().time().deltaTime;
    co_await NextFrame{};
  }
  // Read after the growth because the bubble has drifted meanwhile. The copies get no parent, so
  // they outlive the bubble.
  Vec3 at = transform().position();
  if (GameObject* s = popSound.get()) world().Instantiate(*s, at, math::Identity());
  if (GameObject* e = popEffect.get()) world().Instantiate(*e, at, math::Identity());
  world().Destroy(&gameObject());
}

void Bubble::Bind(TypeBuilder<Bubble>& t) {
  t.Base<Behaviour>()
      .Field("lifeTime", &Bubble::lifeTime)
      .Field("popSound", &Bubble::popSound)
      .Field("popEffect", &Bubble::popEffect)
      .Op("Pop", &Bubble::Pop);
}

void BubbleSpawner::Start() { StartCoroutine(SpawnBubbles(), "SpawnBubbles"); }

Routine BubbleSpawner::SpawnBubbles() {
  for (;;) {
    float vx = Random::Range(0.0f, 1.0f);
    float vy = Random::Range(0.0f, 1.0f);
    GameObject* model = bubble.get();
    // Without a camera or a template this pass makes nothing, but the wait below still runs and
    // the next pass looks again.
    if (Camera* camera = Camera::main(world()); camera && model)
      world().Instantiate(*model, camera->ViewportToWorldPoint({vx, vy, kViewDistance}), transform().rotation(),
                          &transform());
    co_await WaitForSeconds{delay};
  }
}

void BubbleSpawner::Bind(TypeBuilder<BubbleSpawner>& t) {
  t.Base<Behaviour>().Required("bubble", &BubbleSpawner::bubble).Field("delay", &BubbleSpawner::delay);
}

}  // namespace gemar
