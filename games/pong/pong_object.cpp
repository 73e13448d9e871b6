/*
 * Moves a physics ball back and forth between a hit area and the camera. Start finds the area,
 * launches the ball and sets the contact count; each accepted trigger contact raises that count
 * and calls InverseDirection, which picks the next heading from its parity. A missing Rigidbody is
 * reported and costs the push, while heading and count still advance.
 */
#include "games/pong/pong_object.h"

#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/reflect/bind.h"
#include "platform/render/camera.h"
#include "platform/run/world.h"

namespace gemar {

float PongObject::speed = 0.1f;

Rigidbody* PongObject::Body() {
  Rigidbody* body = gameObject().GetComponent<Rigidbody>();
  if (!body) missing_.Report(*this, "Rigidbody", "is not on the ball");
  return body;
}

Vec3 PongObject::AwayFromCamera() {
  Camera* camera = Camera::main(world());
  Vec3 forward = camera ? camera->transform().forward() : math::Forward();
  // The offsets run from 0 to kSpread, so they lean toward the positive world axes, and the sum is
  // not normalized: its length slightly varies the push.
  float x = Random::Range(0.0f, kSpread);
  float y = Random::Range(0.0f, kSpread);
  float z = Random::Range(0.0f, kSpread);
  return forward + Vec3(x, y, z);
}

void PongObject::Start() {
  imageTargetRoot = world().FindByName(kHitAreaName);
  if (!imageTargetRoot) missing_.Report(*this, "imageTargetRoot", "finds no object named \"ImageTargetHitArea\"");
  direction = AwayFromCamera();
  if (Rigidbody* body = Body()) body->AddForce(direction * speed, ForceMode::Impulse);
  transform().SetRotation(math::LookRotation(glm::normalize(direction)));
  // Starting at 1 makes the first contact count 2, which is even, so the ball turns to the camera;
  // the second makes 3 and sends it away.
  hits = 1;
}

void PongObject::OnTriggerEnter(Collider& other) {
  if (other.gameObject().name == gameObject().name) return;
  ++hits;
  InverseDirection();
}

void PongObject::InverseDirection() {
  Rigidbody* body = Body();
  // Clears the old motion first, since impulses add to the current velocity and would otherwise
  // only bend the path.
  if (body) body->velocity = Vec3(0);
  Vec3 area = imageTargetRoot ? imageTargetRoot->transform().position() : Vec3(0);
  if (hits % 2 != 0) {
    world().log().Format("({:.2f}, {:.2f}, {:.2f})", area.x, area.y, area.z);
    direction = AwayFromCamera();
  } else {
    Camera* camera = Camera::main(world());
    Vec3 to = (camera ? camera->transform().position() : Vec3(0)) - area;
    // A camera exactly at the area gives a zero vector, which cannot be normalized, so a fixed
    // backward heading replaces it.
    direction = glm::length(to) > 0 ? glm::normalize(to) : -math::Forward();
    world().log().Format("({:.2f}, {:.2f}, {:.2f})", direction.x, direction.y, direction.z);
  }
  if (!body) return;
  // Two equal pushes, as the game was tuned: the ball leaves at twice `speed`.
  body->AddForce(direction * speed, ForceMode::Impulse);
  body->AddForce(direction * speed, ForceMode::Impulse);
}

void PongObject::Bind(TypeBuilder<PongObject>& t) {
  t.Base<Behaviour>()
      .State("direction", &PongObject::direction)
      .State("imageTargetRoot", &PongObject::imageTargetRoot)
      .State("hits", &PongObject::hits)
      .Op("InverseDirection", &PongObject::InverseDirection);
}

}  // namespace gemar
