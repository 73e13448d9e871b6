#include "sensations/animate_screen_to_gem.h"

#include <glm/geometric.hpp>

#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

// Normalised linear interpolation, along the shorter way round.
Quat Nlerp(Quat from, Quat to, float t) {
  t = math::Clamp01(t);
  if (glm::dot(from, to) < 0) to = -to;
  return glm::normalize(from * (1 - t) + to * t);
}

}  // namespace

void AnimateScreenToGem::Check(int id) {
  if (id == forwardID) StartMove(screenPosition, "screenPosition");
  if (id == backwardID) StartMove(gemContentPosition, "gemContentPosition");
}

void AnimateScreenToGem::StartMove(const Handle<GameObject>& anchor, const char* field) {
  GameObject* target = anchor.get();
  if (!target) return missing_.Report(*this, field, "is not set, so the content does not move");
  StartCoroutine(SwitchPlaces(target), "SwitchPlaces");
}

Routine AnimateScreenToGem::SwitchPlaces(GameObject* target) {
  if (!target) co_return;
  Handle<GameObject> anchor = target;
  Transform& content = transform();
  const float distance = glm::length(content.position() - target->transform().position());
  if (GameObject* babies = spiderBabies.get()) babies->SetActive(false);
  else missing_.Report(*this, "spiderBabies", "is not set, so nothing is shown at the screen position");
  content.SetParent(&target->transform(), true);
  time = 0;
  while (time < 1) {
    // Already at the anchor: the move is complete in its first frame instead
    // of dividing by a zero distance.
    if (distance > 0 && speed > 0) time += world().time().deltaTime / distance * speed;
    else if (distance <= 0) time = 1;
    content.localPosition = math::Lerp(content.localPosition, Vec3(0), time);
    content.localRotation = Nlerp(content.localRotation, math::Identity(), time);
    co_await NextFrame{};
  }
  // A later move to the other anchor re-parents the content: the babies show
  // only while it really rests at the screen position.
  GameObject* screen = screenPosition.get();
  GameObject* reached = anchor.get();
  if (reached && reached == screen && content.parent() == &reached->transform())
    if (GameObject* babies = spiderBabies.get()) babies->SetActive(true);
}

void AnimateScreenToGem::Bind(TypeBuilder<AnimateScreenToGem>& t) {
  t.Base<Behaviour>()
      .Field("forwardID", &AnimateScreenToGem::forwardID)
      .Field("backwardID", &AnimateScreenToGem::backwardID)
      .Required("gemContentPosition", &AnimateScreenToGem::gemContentPosition)
      .Required("screenPosition", &AnimateScreenToGem::screenPosition)
      .Required("spiderBabies", &AnimateScreenToGem::spiderBabies)
      .State("time", &AnimateScreenToGem::time)
      .Field("speed", &AnimateScreenToGem::speed)
      .Op("Check", &AnimateScreenToGem::Check)
      .Op("SwitchPlaces", &AnimateScreenToGem::SwitchPlaces);
}

}  // namespace gemar
