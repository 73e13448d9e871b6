/*
 * Runs an arrow from launch to removal and the rotator it acts on. The two meet in one value: an
 * arrow's touch negates Rotation_Z on the Rotate_the_object it found in Start, and that rotator's
 * next Update turns the other way. Start also launches the arrow with a single push, and nothing
 * here steers it afterwards.
 */
#include "games/arcade/arrows.h"

#include "games/scoring/scene_checks.h"
#include "games/scoring/score_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

namespace {
// The rotators turn at twice their given rates, in degrees per second.
constexpr float kRateFactor = 2;
}  // namespace

void Arrow::Start() {
  scoreManager = world().FindObjectOfType<ScoreManager>();
  heartsRotation = world().FindObjectOfType<Rotate_the_object>();
  rb = gameObject().GetComponent<Rigidbody>();
  // The push has length 1 along the arrow's own up axis, so the launch speed depends on the body's
  // mass.
  if (Rigidbody* body = rb.get()) body->AddForce(transform().up(), ForceMode::Impulse);
  if (GameObject* e = spawnEffect.get()) world().Instantiate(*e, transform().position(), math::Identity());
}

void Arrow::Update() { transform().Rotate(Vec3(0, kSpin, 0) * world().time().deltaTime); }

void Arrow::OnTriggerEnter(Collider& other) {
  // The arrow stays in the scene for kRemoveSeconds after the touch; with its collider left on, it
  // could flip the rotator again in that time.
  if (Collider* own = gameObject().GetComponent<Collider>()) own->SetEnabled(false);
  // A Rotation_Z of 30 becomes -30, and a second arrow turns it back. A rotator with a
  // rotationCenter does not read Rotation_Z, so the flip would not show there.
  if (other.gameObject().name != kBoundsName)
    if (Rotate_the_object* hearts = heartsRotation.get()) hearts->Rotation_Z = -hearts->Rotation_Z;
  world().Destroy(&gameObject(), kRemoveSeconds);
}

void Arrow::Bind(TypeBuilder<Arrow>& t) {
  t.Base<Behaviour>()
      .State("rb", &Arrow::rb)
      .State("scoreManager", &Arrow::scoreManager)
      .Field("spawnEffect", &Arrow::spawnEffect)
      .Field("hitEffect", &Arrow::hitEffect)
      .Field("missEffect", &Arrow::missEffect)
      .Field("triggerDestroy", &Arrow::triggerDestroy)
      .Field("triggerHide", &Arrow::triggerHide)
      .Field("value", &Arrow::value)
      .Field("targetId", &Arrow::targetId)
      .State("heartsRotation", &Arrow::heartsRotation)
      .Check([](const Arrow& s, CheckContext& ctx) {
        if (!SceneHas(ctx, RegistryOf(s.world()).Of<Rotate_the_object>()))
          ctx.Problem(s, "the scene has no Rotate_the_object for the arrow to turn");
      });
}

void ArrowShoot::Bind(TypeBuilder<ArrowShoot>& t) { t.Base<Behaviour>(); }

void Rotate_the_object::Update() {
  // Doubles the configured rates: a Rotation_Y of 20 turns 40 degrees per second.
  float dt = world().time().deltaTime * kRateFactor;
  // With a center the object orbits it about the center's up axis at the Rotation_X rate, and the
  // other two rates are ignored.
  if (GameObject* center = rotationCenter.get())
    transform().RotateAround(center->transform().position(), center->transform().up(), Rotation_X * dt);
  else
    transform().Rotate(Vec3(Rotation_X, Rotation_Y, Rotation_Z) * dt);
}

void Rotate_the_object::Bind(TypeBuilder<Rotate_the_object>& t) {
  t.Base<Behaviour>()
      .Field("Rotation_X", &Rotate_the_object::Rotation_X)
      .Field("Rotation_Y", &Rotate_the_object::Rotation_Y)
      .Field("Rotation_Z", &Rotate_the_object::Rotation_Z)
      .Field("rotationCenter", &Rotate_the_object::rotationCenter);
}

}  // namespace gemar
