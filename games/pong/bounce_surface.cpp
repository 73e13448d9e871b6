/*
 * Redirects a ball at a trigger contact: it is stopped, a new direction is chosen and it is pushed
 * off at a fixed speed. The surface compares its own object with the two references to pick the
 * branch, and the gem branch also makes the ball score.
 */
#include "games/pong/bounce_surface.h"

#include "games/pong/ball.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

void BounceSurface::Start() { scoreManager = world().FindObjectOfType<ScoreManager>(); }

Vec3 BounceSurface::RandomPointInBounds(const Bounds& bounds) {
  Vec3 lo = bounds.min(), hi = bounds.max();
  float x = Random::Range(lo.x, hi.x);
  float y = Random::Range(lo.y, hi.y);
  float z = Random::Range(lo.z, hi.z);
  return {x, y, z};
}

void BounceSurface::OnTriggerEnter(Collider& other) {
  // Only balls reach the surfaces in the scenes; anything else that touches
  // one (no body to stop, or no Ball to score on the gem) is left alone.
  Rigidbody* body = other.attachedRigidbody();
  if (!body) return;
  Ball* ball = other.gameObject().GetComponent<Ball>();
  bool onGem = &gameObject() == imageTargetSurface.get();
  bool onCamera = &gameObject() == mainCameraSurface.get();
  // The gem branch calls the ball without a check of its own, so this return has to come first.
  if (onGem && !ball) return;

  // VelocityChange adds to the present velocity, so without this stop the old motion would mix
  // into the new.
  body->velocity = Vec3(0);
  Vec3 ballPosition = other.transform().position();
  if (onGem) {
    world().log().Write("ball hit image marker");
    ball->AddScore();
    if (GameObject* camera = mainCameraSurface.get()) direction = camera->transform().position() - ballPosition;
    else missing_.Report(*this, "mainCameraSurface");
  }
  if (onCamera) {
    world().log().Write("ball hit camera");
    GameObject* area = boundsArea.get();
    Collider* volume = area ? area->GetComponent<Collider>() : nullptr;
    if (volume) direction = RandomPointInBounds(volume->bounds()) - transform().position();
    else missing_.Report(*this, "boundsArea", area ? "has no collider" : "is not set");
  }
  // Normalising a zero vector would divide by zero, so in that case the ball stays at rest.
  // Otherwise only the heading counts: (0, 0, 4) becomes a velocity of (0, 0, 2).
  if (glm::length(direction) > 0) body->AddForce(glm::normalize(direction) * kBounceSpeed, ForceMode::VelocityChange);
}

void BounceSurface::Bind(TypeBuilder<BounceSurface>& t) {
  t.Base<Behaviour>()
      .Required("mainCameraSurface", &BounceSurface::mainCameraSurface)
      .Required("imageTargetSurface", &BounceSurface::imageTargetSurface)
      .State("scoreManager", &BounceSurface::scoreManager)
      .Required("boundsArea", &BounceSurface::boundsArea)
      .State("direction", &BounceSurface::direction);
}

}  // namespace gemar
