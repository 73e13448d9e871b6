/*
 * Launches thrown pieces and resolves what they run into. Each kind works out its direction once
 * in Start, applies it as a single impulse and turns to face it. The plain piece just switches
 * itself off on a trigger contact, whereas the ice piece keeps its direction so that a collision
 * can send it back the way it came before the ScoreManager is told.
 */
#include "games/water/hit_objects.h"

#include "games/scoring/scene_checks.h"
#include "games/scoring/score_manager.h"
#include "games/water/spawn_manager_script.h"
#include "platform/ar/image_target.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect/bind.h"
#include "platform/render/camera.h"
#include "platform/run/world.h"

namespace gemar {

namespace {
GameObject* GemMarker(World& world) {
  ImageTarget* marker = world.FindObjectOfType<ImageTarget>(true);
  return marker ? &marker->gameObject() : nullptr;
}
}  // namespace

void HitObjectScript::Start() {
  imageTarget = GemMarker(world());
  Vec3 forward = math::Forward();
  if (Camera* camera = Camera::main(world())) forward = camera->transform().forward();
  // One draw after another: the order of the random numbers is part of the trace.
  float dx = Random::Range(-0.25f, 0.25f);
  float dy = Random::Range(-0.4f, 0.9f);
  float dz = Random::Range(-0.1f, 0.9f);
  // The spread is added along world axes and the sum isn't normalized, so the strength varies too:
  // with forward (0, 0, 1) the z part lies between 0.9 and 1.9, and its impulse between 1.35 and
  // 2.85.
  direction = forward + Vec3(dx, dy, dz);
  if (Rigidbody* body = gameObject().GetComponent<Rigidbody>()) body->AddForce(direction * kThrow, ForceMode::Impulse);
  transform().SetRotation(math::LookRotation(direction));
}

void HitObjectScript::OnTriggerEnter(Collider&) { gameObject().SetActive(false); }

void HitObjectScript::Bind(TypeBuilder<HitObjectScript>& t) {
  t.Base<Behaviour>().State("direction", &HitObjectScript::direction).State("imageTarget", &HitObjectScript::imageTarget);
}

void HitObjectScriptIce::Start() {
  imageTarget = GemMarker(world());
  Vec3 far;
  Quat turn;
  if (RandomScreenPoint(world(), true, far, turn)) direction = far - transform().position();
  // Unit length makes each throw equally strong however far the point is; a zero direction is left
  // alone because normalizing it would divide by zero.
  if (glm::length(direction) > math::kEpsilon) direction = glm::normalize(direction);
  if (Rigidbody* body = gameObject().GetComponent<Rigidbody>()) body->AddForce(direction * kThrow, ForceMode::Impulse);
  transform().SetRotation(math::LookRotation(direction));
}

void HitObjectScriptIce::OnCollisionEnter(const Collision& collision) {
  GameObject& other = collision.gameObject();
  // Two pieces bumping into each other is no slice.
  if (other.GetComponent<HitObjectScriptIce>()) return;
  if (GameObject* e = sliceEffect.get()) {
    GameObject* copy = world().Instantiate(*e, &other.transform());
    if (copy) copy->transform().localPosition = {0, 0, 0};
  }
  // Switched off so that the piece flying back can't collide, and score, a second time.
  if (Collider* own = gameObject().GetComponent<Collider>()) own->SetEnabled(false);
  if (Rigidbody* body = gameObject().GetComponent<Rigidbody>()) {
    // The throw was direction * 2.5 and the return is -direction * 2.5, so without clearing the
    // velocity the two would largely cancel and the piece would not fly back.
    body->velocity = {0, 0, 0};
    body->AddForce(-direction * kThrow, ForceMode::Impulse);
  }
  ScoreManager* manager = world().FindObjectOfType<ScoreManager>();
  if (!manager) {
    missing_.Report(*this, "the scene's ScoreManager", "is missing");
    return;
  }
  // The value matters only for positive pieces; a negative one costs a life whatever its value.
  if (type == GeodType::Positive) manager->IncreaseScore(value);
  else manager->LostLive();
}

void HitObjectScriptIce::Bind(TypeBuilder<HitObjectScriptIce>& t) {
  t.Base<Behaviour>()
      .Field("type", &HitObjectScriptIce::type)
      .Field("hasHit", &HitObjectScriptIce::hasHit)
      .State("direction", &HitObjectScriptIce::direction)
      .State("imageTarget", &HitObjectScriptIce::imageTarget)
      .Field("sliceEffect", &HitObjectScriptIce::sliceEffect)
      .Field("value", &HitObjectScriptIce::value)
      .Check([](const HitObjectScriptIce& s, CheckContext& ctx) {
        if (!SceneHas(ctx, RegistryOf(s.world()).Of<ScoreManager>()))
          ctx.Problem(s, "the scene has no ScoreManager to score the slice");
      });
}

}  // namespace gemar
