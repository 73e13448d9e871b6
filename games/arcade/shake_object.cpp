/*
 * Moves an object to random offsets around a stored rest position while a countdown runs, then
 * holds it at rest. Start records the rest position and the full duration, LateUpdate uses up the
 * duration, and OnDisable restores both, so Start has to come first.
 */
#include "games/arcade/shake_object.h"

#include "platform/core/random.h"
#include "platform/reflect/bind.h"
#include "platform/render/camera.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

// Depth first: a child's whole subtree is searched before its next sibling, so a deep match under
// the first child wins over a direct second child. The starting transform itself is not tested.
GameObject* FindNamed(Transform& under, std::string_view name) {
  for (Transform* child : under.children()) {
    if (child->gameObject().name == name) return &child->gameObject();
    if (GameObject* deeper = FindNamed(*child, name)) return deeper;
  }
  return nullptr;
}

}  // namespace

GameObject* ShakeObject::FindBackgroundPlane(World& world) {
  Camera* camera = Camera::main(world);
  return camera ? FindNamed(camera->transform(), kBackgroundPlane) : nullptr;
}

void ShakeObject::Start() {
  if (GameObject* o = objectToShake.get()) originalPos = o->transform().localPosition;
  originalShakeDiration = shakeDuration;
  // The background is shaken about the rest position of the object the scene
  // named; without a background plane that object itself is shaken.
  if (shakeScreen)
    if (GameObject* plane = FindBackgroundPlane(world())) objectToShake = plane;
}

void ShakeObject::LateUpdate() {
  GameObject* o = objectToShake.get();
  if (shakeDuration > 0) {
    // The offset is added to the rest position, not to the current one, so the shakes do not add
    // up to a drift.
    if (o) o->transform().localPosition = originalPos + Random::insideUnitSphere() * shakeAmount;
    // A decreaseFactor of 2 makes a shakeDuration of 1 last half a second.
    shakeDuration -= world().time().deltaTime * decreaseFactor;
  } else {
    shakeDuration = 0;
    // Written on every late step after the countdown, so a local position set elsewhere does not
    // last.
    if (o) o->transform().localPosition = originalPos;
  }
}

void ShakeObject::OnDisable() {
  // Before the first start nothing has been shaken or measured yet.
  if (!started()) return;
  shakeDuration = originalShakeDiration;
  if (GameObject* o = objectToShake.get()) o->transform().localPosition = originalPos;
}

void ShakeObject::Bind(TypeBuilder<ShakeObject>& t) {
  t.Base<Behaviour>()
      .Required("objectToShake", &ShakeObject::objectToShake)
      .Field("shakeDuration", &ShakeObject::shakeDuration)
      .Field("shakeAmount", &ShakeObject::shakeAmount)
      .Field("decreaseFactor", &ShakeObject::decreaseFactor)
      .State("originalShakeDiration", &ShakeObject::originalShakeDiration)
      .State("originalPos", &ShakeObject::originalPos)
      .Field("shakeScreen", &ShakeObject::shakeScreen);
}

}  // namespace gemar
