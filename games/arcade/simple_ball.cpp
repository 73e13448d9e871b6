/*
 * Runs a ball from its launch to its removal. Start looks up the score manager and the body and
 * gives the push; touches then change the score through OnTriggerEnter, while Update watches the
 * distance to the camera. The two share scored_, which a touch sets so that a positive ball
 * drifting off later costs no life. Shrink is a separate way out that ends in the ball's
 * destruction.
 */
#include "games/arcade/simple_ball.h"

#include "games/scoring/scene_checks.h"
#include "games/scoring/score_manager.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect/bind.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/run/world.h"

namespace gemar {

void SimpleBall::Start() {
  scoreManager = world().FindObjectOfType<ScoreManager>();
  rb = gameObject().GetComponent<Rigidbody>();
  // An impulse acts once, so the ball gets its whole push here and none in Update.
  if (Rigidbody* body = rb.get()) body->AddForce(transform().forward(), ForceMode::Impulse);
  if (GameObject* e = spawnEffect.get()) world().Instantiate(*e, transform().position(), math::Identity());
  // The animator is held still until the first touch, when OnTriggerEnter switches it on.
  if (Animator* a = animator.get()) a->SetEnabled(false);
}

void SimpleBall::Update() {
  Camera* camera = Camera::main(world());
  // Without a main camera there is nothing to measure from, and the ball stays. At exactly
  // kLostDistance it is still in play.
  if (!camera || glm::distance(transform().position(), camera->transform().position()) <= kLostDistance) return;
  // A ball that already scored is not lost for drifting off afterwards.
  if (ballType == BallType::positive && !scored_) {
    if (ScoreManager* manager = scoreManager.get()) manager->LostLive();
    scored_ = true;  // one life per ball, even if it lingers a frame
  }
  world().Destroy(&gameObject());
}

void SimpleBall::OnTriggerEnter(Collider& other) {
  // Balls touching each other neither score nor show an effect.
  if (other.gameObject().GetComponent<SimpleBall>()) return;
  // The effect is made a child of the ball, so it moves with it and goes when the ball is
  // destroyed.
  if (GameObject* e = hitEffect.get()) world().Instantiate(*e, transform().position(), math::Identity(), &transform());
  ScoreManager* manager = scoreManager.get();
  if (!manager) missing_.Report(*this, "scoreManager", "found no ScoreManager in the scene");
  if (manager) {
    if (ballType == BallType::negative) manager->DecreaseScore(value);
    else manager->IncreaseScore(value);
  }
  // The ball lives on for destroyDelay seconds, so further touches in that time can still score.
  if (triggerDestroy) world().Destroy(&gameObject(), static_cast<float>(destroyDelay));
  if (triggerHide)
    if (Renderer* shown = gameObject().GetComponentInChildren<Renderer>()) shown->SetEnabled(false);
  if (Animator* a = animator.get()) a->SetEnabled(true);
  if (ballType == BallType::negative && loosingLive && manager) manager->LostLive();
  // Set even when no manager was found: any touch by something other than a ball ends the risk of
  // losing a life in Update.
  scored_ = true;
}

void SimpleBall::Stop() {
  if (Rigidbody* body = rb.get()) body->velocity = {0, 0, 0};
}

// The start scale is read once and each step is computed from it, so the size falls evenly. At
// kShrinkRate 0.5 a frame of 0.1 s adds 0.05, which makes 20 frames or 2 s.
Routine SimpleBall::Shrink() {
  Handle<SimpleBall> self(this);
  World& w = world();
  Vec3 start = transform().localScale;
  float progress = 0;
  for (;;) {
    progress += kShrinkRate * w.time().deltaTime;
    transform().localScale = math::Lerp(start, Vec3(0), progress);
    co_await NextFrame{};
    // The ball may be destroyed during the wait, by Update or a delayed Destroy, so the handle is
    // tested before any member is used again.
    if (!self) co_return;
    if (progress >= 1) {
      w.Destroy(&gameObject());
      co_return;
    }
  }
}

void SimpleBall::Bind(TypeBuilder<SimpleBall>& t) {
  t.Base<Behaviour>()
      .Field("ballType", &SimpleBall::ballType)
      .State("rb", &SimpleBall::rb)
      .State("scoreManager", &SimpleBall::scoreManager)
      .Field("spawnEffect", &SimpleBall::spawnEffect)
      .Field("hitEffect", &SimpleBall::hitEffect)
      .Field("missEffect", &SimpleBall::missEffect)
      .Field("triggerDestroy", &SimpleBall::triggerDestroy)
      .Field("triggerHide", &SimpleBall::triggerHide)
      .Field("value", &SimpleBall::value)
      .Field("destroyDelay", &SimpleBall::destroyDelay)
      .Field("animator", &SimpleBall::animator)
      .Field("loosingLive", &SimpleBall::loosingLive)
      .Op("Stop", &SimpleBall::Stop)
      .Op("Shrink", &SimpleBall::Shrink)
      .Check([](const SimpleBall& s, CheckContext& ctx) {
        if (!SceneHas(ctx, RegistryOf(s.world()).Of<ScoreManager>()))
          ctx.Problem(s, "the scene has no ScoreManager to score the ball");
      });
}

}  // namespace gemar
