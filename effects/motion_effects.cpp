/*
 * Small per-object behaviours that move, turn or switch things off, paced by the world's clock.
 * Components and targets are kept as handles and resolved again at each use, so one that has gone
 * is skipped rather than dereferenced. TargetFollow has the longest path: Start finds the body and
 * draws a random factor, Update turns the object and writes the body's velocity, and the trigger
 * callbacks flip movingAvalable, which halts the velocity writes but not the turning.
 */
#include "effects/motion_effects.h"

#include <cmath>

#include "platform/core/random.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

// --- ColliderTurnOff -------------------------------------------------------------

void ColliderTurnOff::Start() {
  // The countdown runs on startTime, so the configured timer keeps its value. The boxes are
  // collected once; one added to the object later is not switched off.
  startTime = timer;
  for (BoxCollider* b : gameObject().GetComponents<BoxCollider>()) boxes_.emplace_back(b);
}

void ColliderTurnOff::Update() {
  startTime -= world().time().deltaTime;
  // startTime stays at or below zero once it has run out, so the boxes are disabled again on each
  // later update, and a box enabled elsewhere in the meantime does not stay on.
  if (startTime > 0) return;
  for (auto& b : boxes_)
    if (BoxCollider* c = b.get()) c->SetEnabled(false);
}

void ColliderTurnOff::Bind(TypeBuilder<ColliderTurnOff>& t) {
  t.Base<Behaviour>().Field("timer", &ColliderTurnOff::timer).State("startTime", &ColliderTurnOff::startTime);
}

// --- TrWind ------------------------------------------------------------------------

void TrWind::FixedUpdate() {
  // The sine takes pi times the seconds, so one full swing lasts two seconds: at 0.5 s the
  // amplitude is Power, at 1 s about 0, at 1.5 s minus Power.
  if (SharedMaterial)
    SharedMaterial->SetFloat("_HeightAmplitude",
                             Power * std::sin(static_cast<float>(world().time().time) * 3.1415927f));
}

void TrWind::Bind(TypeBuilder<TrWind>& t) {
  t.Base<Behaviour>().Required("SharedMaterial", &TrWind::SharedMaterial).Field("Power", &TrWind::Power);
}

// --- ObjectRandomRotationStart -----------------------------------------------------

void ObjectRandomRotationStart::OnEnable() {
  // Runs on each enabling, and Rotate adds to the present rotation, so the turns of repeated
  // activations build up.
  Quat q = transform().rotation();
  // Each axis turns by about minus its amount or by about nothing, never by plus.
  float a = static_cast<float>(Random::Range(-1, 1));
  float b = static_cast<float>(Random::Range(-1, 1));
  float c = static_cast<float>(Random::Range(-1, 1));
  transform().Rotate({q.x + x * a, q.y + y * b, q.z + z * c});
}

void ObjectRandomRotationStart::Bind(TypeBuilder<ObjectRandomRotationStart>& t) {
  t.Base<Behaviour>()
      .Field("x", &ObjectRandomRotationStart::x)
      .Field("y", &ObjectRandomRotationStart::y)
      .Field("z", &ObjectRandomRotationStart::z);
}

// --- TargetFollow --------------------------------------------------------------------

void TargetFollow::Start() {
  // The length test keeps a zero vector out of normalize when both objects share a position;
  // direction_ then keeps its default of +z.
  if (GameObject* target = targetObject.get()) {
    Vec3 d = target->transform().position() - transform().position();
    if (glm::length(d) > 1e-6f) direction_ = glm::normalize(d);
  }
  body_ = gameObject().GetComponent<Rigidbody>();
  // Drawn once and then kept, so a follower holds its own pace. A randomSeed set through the bound
  // field is overwritten here.
  randomSeed = Random::Range(randomMin, randomMax);
}

// Beyond maxDistance the speed grows in proportion to the distance, so a follower left behind
// catches up. With maxDistance 10, speedMultiplyer 1 and s at 3, a distance of 20 gives 20 * 3 /
// 10 = 6. At exactly maxDistance the result is s * speedMultiplyer, so the speed changes without a
// jump only when that factor is 1.
float TargetFollow::SpeedAt(float d, double now) const {
  // The wave swings by half of speed around randomSeed * speed. With speed 4 and randomSeed 0.5 it
  // runs between 0 and 4.
  float s = randomizeMovement ? randomSeed * speed + speed * 0.5f * static_cast<float>(std::sin(now)) : speed;
  // No scaling without a usable distance: a maxDistance of 0 would divide by zero.
  if (maxDistance > 0 && maxDistance <= d) s = d * (s * speedMultiplyer) / maxDistance;
  return s;
}

void TargetFollow::Update() {
  GameObject* target = targetObject.get();
  Rigidbody* body = body_.get();
  if (!target || !body) {
    // Warns once per follower, not once per frame. The body is looked up only in Start, so a
    // Rigidbody added afterwards is not picked up.
    if (!warned_)
      world().log().Warning(std::string("TargetFollow: ") + (target ? "no Rigidbody on this object" : "targetObject is not set"),
                            gameObject().Path());
    warned_ = true;
    return;
  }
  double now = world().time().time;
  Vec3 toTarget = target->transform().position() - transform().position();
  float d = glm::length(toTarget);
  // At the target there is no direction to turn to: the rotation stays.
  if (d > 1e-6f) {
    direction_ = toTarget / d;
    lookRotation_ = math::LookRotation(direction_);
    currentRotationSpeed_ =
        randomizeRotation ? randomSeed * rotationSpeed + rotationSpeed * 0.5f * static_cast<float>(std::sin(now))
                          : rotationSpeed;
    // The Slerp factor is a share of the turn still left, not a fixed angle: 0.02 s at a rotation
    // speed of 5 covers a tenth of it, so the turn eases out as it nears the target.
    transform().SetRotation(
        math::Slerp(transform().rotation(), lookRotation_, world().time().deltaTime * currentRotationSpeed_));
  }
  // Nothing here zeroes the velocity, so a body stopped by the trigger coasts on with what it last
  // had.
  if (!movingAvalable) return;
  currentSpeed_ = SpeedAt(d, now);
  // Movement follows the present facing, not direction_, so the path curves while the rotation is
  // still catching up.
  body->velocity = transform().forward() * currentSpeed_;
}

// Compares names, not identity, so another object with the target's name counts as well. With the
// target gone nothing matches, and movingAvalable stays as it was.
bool TargetFollow::IsTarget(const Collider& other) const {
  GameObject* target = targetObject.get();
  return target && other.gameObject().name == target->name;
}

void TargetFollow::OnTriggerEnter(Collider& other) {
  if (IsTarget(other)) movingAvalable = false;
}

void TargetFollow::OnTriggerExit(Collider& other) {
  if (IsTarget(other)) movingAvalable = true;
}

void TargetFollow::Bind(TypeBuilder<TargetFollow>& t) {
  t.Base<Behaviour>()
      .Required("targetObject", &TargetFollow::targetObject)
      .Field("speed", &TargetFollow::speed)
      .Field("rotationSpeed", &TargetFollow::rotationSpeed)
      .Field("randomMin", &TargetFollow::randomMin)
      .Field("randomMax", &TargetFollow::randomMax)
      .Field("randomSeed", &TargetFollow::randomSeed)
      .Field("movingAvalable", &TargetFollow::movingAvalable)
      .Field("randomizeMovement", &TargetFollow::randomizeMovement)
      .Field("randomizeRotation", &TargetFollow::randomizeRotation)
      .Field("maxDistance", &TargetFollow::maxDistance)
      .Field("speedMultiplyer", &TargetFollow::speedMultiplyer)
      .State("currentSpeed", &TargetFollow::currentSpeed_)
      .State("currentRotationSpeed", &TargetFollow::currentRotationSpeed_)
      .State("direction", &TargetFollow::direction_)
      .Check([](const TargetFollow& f, CheckContext& ctx) {
        if (!f.gameObject().GetComponent<Rigidbody>()) ctx.Problem(f, "no Rigidbody on this object to move");
      });
}

// --- small ones ------------------------------------------------------------------------

void Unparent::Start() { transform().SetParent(nullptr, true); }
void Unparent::Bind(TypeBuilder<Unparent>& t) { t.Base<Behaviour>(); }

void Spinner::Update() { transform().Rotate(EulersPerSecond * world().time().deltaTime); }
void Spinner::Bind(TypeBuilder<Spinner>& t) { t.Base<Behaviour>().Field("EulersPerSecond", &Spinner::EulersPerSecond); }

void LookAt::Update() {
  if (GameObject* g = target.get()) transform().LookAt(g->transform().position());
}
void LookAt::Bind(TypeBuilder<LookAt>& t) { t.Base<Behaviour>().Field("target", &LookAt::target); }

void ButtoClickReset::Start() { button_ = gameObject().GetComponent<Button>(); }

void ButtoClickReset::OnClick() {
  if (Button* b = button_.get()) {
    // The order matters: the button ends up enabled, even if it was disabled before the call.
    b->SetEnabled(false);
    b->SetEnabled(true);
  }
}

void ButtoClickReset::Bind(TypeBuilder<ButtoClickReset>& t) {
  t.Base<Behaviour>().Op("OnClick", &ButtoClickReset::OnClick);
}

}  // namespace gemar
