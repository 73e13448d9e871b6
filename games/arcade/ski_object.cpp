/*
 * Slides an object from its start to its target by a progress value that grows with time, and
 * removes it when it is caught or its time is up. Start fixes both ends, Update moves the object
 * between them, and Collected ends the slide. The flag catched stops Update and makes a second
 * catch do nothing.
 */
#include "games/arcade/ski_object.h"

#include "platform/audio/play_clip_at_point.h"
#include "platform/physics/collider.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

void SkiObject::Start() {
  startPosition = transform().position();
  if (GameObject* target = targetPoint.get()) {
    targetPosition = target->transform().position();
  } else {
    // Without a target the object stays where it starts and still goes at 8 s.
    targetPosition = startPosition;
    missing_.Report(*this, "targetPoint");
  }
}

void SkiObject::Update() {
  if (catched) return;
  // Progress, not seconds: 0.25 per second reaches 1 after 4 s and kLifetime, 2, after 8 s.
  travelTime += kSlideRate * world().time().deltaTime;
  // The end fixed in Start serves a free path, and also stands in when a followed target no longer
  // exists.
  Vec3 end = targetPosition;
  if (!freePath)
    if (GameObject* target = targetPoint.get()) end = target->transform().position();
  transform().SetPosition(math::Lerp(startPosition, end, travelTime));
  if (travelTime > kLifetime) world().Destroy(&gameObject());
}

void SkiObject::OnTriggerEnter(Collider&) {
  // Coloured objects ignore touches here and wait for a call to Collected.
  if (!colored && !catched) Collected();
}

void SkiObject::Collected() {
  if (catched) return;
  // The place is read first, as the effect and the sound both need it after the object is switched
  // off.
  Vec3 at = transform().position();
  gameObject().SetActive(false);
  if (GameObject* effect = positiveEffect.get()) world().Instantiate(*effect, at, math::Identity());
  catched = true;
  if (Collider* c = gameObject().GetComponent<Collider>()) c->SetEnabled(false);
  // The object's own source fell silent with the object; the sound is played
  // from where it was caught instead.
  if (AudioSource* sound = gameObject().GetComponent<AudioSource>()) PlayClipAtPoint(world(), *sound, at);
  world().Destroy(&gameObject(), kCaughtSeconds);
}

void SkiObject::Bind(TypeBuilder<SkiObject>& t) {
  t.Base<Behaviour>()
      .Field("targetPoint", &SkiObject::targetPoint)
      .Field("positiveEffect", &SkiObject::positiveEffect)
      .State("startPosition", &SkiObject::startPosition)
      .State("targetPosition", &SkiObject::targetPosition)
      .State("travelTime", &SkiObject::travelTime)
      .State("catched", &SkiObject::catched)
      .Field("color", &SkiObject::color)
      .Field("colored", &SkiObject::colored)
      .Field("freePath", &SkiObject::freePath)
      .Op("Collected", &SkiObject::Collected);
}

}  // namespace gemar
