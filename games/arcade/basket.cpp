/*
 * Balls are copied from a template by a timed coroutine or by Spawn(), driven by their own
 * coroutine and reeled in by a trigger. The spawner's counter rises only in Spawn(); Update turns
 * it into a shorter delay, which SpawnRoutine picks up at its next wait. A ball's Push keeps
 * adding force until Basket::PlaceIntoBasket has glided it in and stops its coroutines. The basket
 * keeps a counter of its own, of balls that arrived, and LateUpdate derives the fairy's lean from
 * it.
 */
#include "games/arcade/basket.h"

#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect/bind.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/run/world.h"

namespace gemar {

// The routine is started under a name so that OnDisable can stop it by that name; enabling again
// starts a fresh one, which spawns after one frame.
void BallSpawner::OnEnable() { StartCoroutine(SpawnRoutine(), "SpawnRoutine"); }
void BallSpawner::OnDisable() { StopCoroutine("SpawnRoutine"); }

Routine BallSpawner::SpawnRoutine() {
  co_await NextFrame{};
  for (;;) {
    SpawnAtPoint();
    // The delay is read anew on each pass, so a change made by Update takes effect from the next
    // wait, not in the one under way.
    co_await WaitForSeconds{static_cast<float>(spawnDelay)};
  }
}

void BallSpawner::Update() {
  // Between these values the delay stays as last set: at counter 15 it is still the 4 set at 10.
  switch (counter) {
    case 10: spawnDelay = 4; break;
    case 20: spawnDelay = 3; break;
    case 30: spawnDelay = 2; break;
    default: break;
  }
}

void BallSpawner::Spawn() {
  // The count goes up before the copy is tried, so a call counts even when the template or the
  // spawn point is missing.
  ++counter;
  GameObject* copy = SpawnAtPoint();
  Renderer* look = copy ? copy->GetComponentInChildren<Renderer>() : nullptr;
  if (!look) return;
  ballColor = look->material.color;
  // Calls 3, 6, 9 and so on get a random opaque colour; on the others the copy's own colour is
  // written back unchanged.
  if (counter % 3 == 0) {
    float r = Random::Range(0.0f, 1.0f);
    float g = Random::Range(0.0f, 1.0f);
    float b = Random::Range(0.0f, 1.0f);
    ballColor = {r, g, b, 1};
  }
  look->material.color = ballColor;
}

GameObject* BallSpawner::SpawnAtPoint() {
  GameObject* model = ballTemplate.get();
  GameObject* at = spawnPoint.get();
  // Null tells Spawn() to leave the colour alone; SpawnRoutine ignores the result and simply tries
  // again after its delay.
  if (!model || !at) return nullptr;
  return world().Instantiate(*model, at->transform().position(), at->transform().rotation());
}

void BallSpawner::Bind(TypeBuilder<BallSpawner>& t) {
  t.Base<Behaviour>()
      .Required("ballTemplate", &BallSpawner::ballTemplate)
      .Field("spawnDelay", &BallSpawner::spawnDelay)
      .Required("spawnPoint", &BallSpawner::spawnPoint)
      .Field("swiping", &BallSpawner::swiping)
      .Field("swipeStartPosition", &BallSpawner::swipeStartPosition)
      .Field("swipeEndPosition", &BallSpawner::swipeEndPosition)
      .State("counter", &BallSpawner::counter)
      .State("ballColor", &BallSpawner::ballColor)
      .Op("Spawn", &BallSpawner::Spawn);
}

void BallController::Start() {
  rb = gameObject().GetComponent<Rigidbody>();
  StartCoroutine(Push(), "Push");
}

Routine BallController::Push() {
  co_await NextFrame{};
  // The ball starts from rest, whatever velocity it picked up in its first frame.
  if (Rigidbody* body = rb.get()) body->velocity = {0, 0, 0};
  for (;;) {
    // Everything is looked up again on each pass, so a missing part or a disabled renderer skips
    // that push only and the loop goes on.
    Renderer* look = gameObject().GetComponentInChildren<Renderer>();
    Rigidbody* body = rb.get();
    GameObject* camera = mainCamera.get();
    if (!camera)
      if (Camera* main = Camera::main(world())) camera = &main->gameObject();
    if (look && look->enabled() && body && camera) body->AddForce(camera->transform().forward() * kPush);
    co_await WaitForSeconds{kPushEvery};
  }
}

void BallController::OnTriggerEnter(Collider&) {
  // Contact takes away the speed but does not end Push, so a ball that is not gathered moves off
  // again at the next push.
  if (Rigidbody* body = rb.get()) body->velocity = {0, 0, 0};
}

void BallController::Bind(TypeBuilder<BallController>& t) {
  t.Base<Behaviour>()
      .Field("mainCamera", &BallController::mainCamera)
      .Field("centralPoint", &BallController::centralPoint)
      .State("rb", &BallController::rb)
      .Op("MoveUp", &BallController::MoveUp)
      .Op("MoveDown", &BallController::MoveDown)
      .Op("MoveLeft", &BallController::MoveLeft)
      .Op("MoveRight", &BallController::MoveRight);
}

void Basket::OnTriggerEnter(Collider& other) {
  // Switched off before the glide starts, so that the same collider cannot enter again on its way
  // in and be counted twice.
  other.SetEnabled(false);
  StartCoroutine(PlaceIntoBasket(&other.gameObject()), "PlaceIntoBasket");
}

Routine Basket::PlaceIntoBasket(GameObject* other) {
  // The ball may be destroyed during a wait, so after each one it is reached through the handle
  // and not through the raw pointer.
  Handle<GameObject> ball(other);
  Vec3 from = other->transform().position();
  float progress = 0;
  while (progress < 1) {
    if (!ball) co_return;
    // The target is read each frame, so the glide follows a basket that moves; at a rate of 2 it
    // takes about half a second.
    ball->transform().SetPosition(math::Lerp(from, transform().position(), progress));
    progress += kGlideRate * world().time().deltaTime;
    co_await NextFrame{};
  }
  // A ball lost on the way ends the routine here and is never counted.
  if (!ball) co_return;
  ball->transform().SetParent(&transform(), true);
  // Nothing else holds it there: it stops, leaves the physics' pushing, and
  // its own pushes end.
  if (Rigidbody* body = ball->GetComponent<Rigidbody>()) {
    body->velocity = {0, 0, 0};
    body->isKinematic = true;
  }
  if (BallController* controller = ball->GetComponent<BallController>()) controller->StopAllCoroutines();
  ++counter;
}

void Basket::LateUpdate() {
  GameObject* fairy = fairyRoot.get();
  // Other counts leave the last lean in place: 3 sets +25, 4 and 5 change nothing, 6 sets -25 and
  // 9 sets +25 again.
  if (!fairy || counter <= 0 || counter % 3 != 0) return;
  fairy->transform().SetLocalEulerAngles(counter % 2 == 1 ? Vec3(25, 25, 0) : Vec3(25, -25, 0));
}

void Basket::Bind(TypeBuilder<Basket>& t) {
  t.Base<Behaviour>()
      .State("counter", &Basket::counter)
      .Field("fairyRoot", &Basket::fairyRoot)
      .Op("PlaceIntoBasket", &Basket::PlaceIntoBasket);
}

}  // namespace gemar
