/*
 * Moves objects from where they start to a fixed target position and removes them when caught or
 * out of time. Start records both ends once, so a target that moves later isn't followed, and
 * targetPoint has to be set before Start runs. Update advances travelTime and interpolates between
 * the ends until a trigger contact sets catched, which stops the flight and makes further contacts
 * do nothing.
 */
#include "games/water/incoming_objects.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/play_clip_at_point.h"
#include "platform/physics/collider.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

namespace {
// Where an incoming object flies: its target's position, or (without one) where
// it starts, so that it waits in place until its time is up.
Vec3 TargetOf(Component& self, const Handle<GameObject>& target, MissingRefs& missing) {
  if (GameObject* t = target.get()) return t->transform().position();
  missing.Report(self, "targetPoint");
  return self.transform().position();
}
}  // namespace

void IceObject::Start() {
  startPosition = transform().position();
  targetPosition = TargetOf(*this, targetPoint, missing_);
}

void IceObject::Update() {
  if (catched) return;
  travelTime += world().time().deltaTime * kTravelRate;
  // Here travelTime is itself the fraction of the way, so the flight time doesn't depend on the
  // distance; past 1, waiting at the target relies on Lerp holding the end point.
  transform().SetPosition(math::Lerp(startPosition, targetPosition, travelTime));
  if (travelTime > kLifetime) world().Destroy(&gameObject());
}

void IceObject::OnTriggerEnter(Collider&) {
  if (catched) return;
  Vec3 at = transform().position();
  gameObject().SetActive(false);
  catched = true;
  if (Collider* c = gameObject().GetComponent<Collider>()) c->SetEnabled(false);
  // Its own source fell silent with the object: the clip plays where it was caught.
  if (AudioSource* sound = gameObject().GetComponent<AudioSource>()) PlayClipAtPoint(world(), *sound, at);
  world().Destroy(&gameObject(), kCaughtSeconds);
}

void IceObject::Bind(TypeBuilder<IceObject>& t) {
  t.Base<Behaviour>()
      .Required("targetPoint", &IceObject::targetPoint)
      .State("startPosition", &IceObject::startPosition)
      .State("targetPosition", &IceObject::targetPosition)
      .State("travelTime", &IceObject::travelTime)
      .State("catched", &IceObject::catched);
}

void FireObject::Start() {
  startPosition = transform().position();
  targetPosition = TargetOf(*this, targetPoint, missing_);
  distance = glm::distance(startPosition, targetPosition);
}

void FireObject::Update() {
  if (catched) return;
  travelTime += world().time().deltaTime * kSpeed;
  // Here travelTime counts units flown, so a target 3 units off is 0.4 reached after 1 s (1.2 /
  // 3). The distance is 0 when the target is missing, and using 1 then avoids the division.
  float along = distance > 0 ? travelTime / distance : 1;
  transform().SetPosition(math::Lerp(startPosition, targetPosition, along));
  // The limit is 8 units of flight: a target 10 units away isn't reached, as the object goes at
  // about 0.8 of the way.
  if (travelTime > kLifetime) world().Destroy(&gameObject());
}

void FireObject::OnTriggerEnter(Collider&) {
  if (catched) return;
  gameObject().SetActive(false);
  catched = true;
  world().Destroy(&gameObject(), kCaughtSeconds);
}

void FireObject::Bind(TypeBuilder<FireObject>& t) {
  t.Base<Behaviour>()
      .Field("targetPoint", &FireObject::targetPoint)
      .State("startPosition", &FireObject::startPosition)
      .State("targetPosition", &FireObject::targetPosition)
      .State("travelTime", &FireObject::travelTime)
      .State("catched", &FireObject::catched)
      .Field("value", &FireObject::value)
      .State("distance", &FireObject::distance);
}

}  // namespace gemar
