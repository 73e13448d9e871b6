/*
 * Shows and hides a set of helper objects according to the clip an animator is playing. Update
 * compares the clip name each frame and calls Show or Hide, so both run over and over and must be
 * harmless to repeat. The spawnedCopy handle carries the state between them: while it is empty,
 * Show may spawn a copy.
 */
#include "sensations/animate_automatic_sub_object.h"

#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

void AnimateAutomaticSubObject::Start() {
  if (GameObject* sub = subObject.get()) sub->SetActive(false);
}

void AnimateAutomaticSubObject::Update() {
  Animator* a = animator.get();
  if (!a) return missing_.Report(*this, "animator", "is not set, so nothing is shown or spawned");
  // A layer that reports no clip is not playing the named animation either.
  auto clips = a->GetCurrentAnimatorClipInfo(0);
  if (!clips.empty() && clips.front() && clips.front()->name == animationName) Show();
  else Hide();
}

void AnimateAutomaticSubObject::Show() {
  if (!spawnedCopy)
    if (GameObject* model = templateToSpawn.get()) {
      // Created as a sibling of this object, so the position and rotation set below are relative
      // to the shared parent.
      GameObject* copy = world().Instantiate(*model, transform().parent());
      copy->transform().localPosition = Vec3(0);
      copy->transform().localRotation = math::Identity();
      spawnedCopy = copy;
    }
  if (GameObject* sub = subObject.get()) sub->SetActive(true);
  // Moved rather than deactivated, so the object stays active; the offset is local to its parent.
  if (GameObject* hidden = objectToHide.get()) hidden->transform().localPosition = Vec3(1000, 1000, 1000);
}

void AnimateAutomaticSubObject::Hide() {
  if (GameObject* copy = spawnedCopy.get()) {
    world().Destroy(copy);
    // Cleared so that the next Show spawns a fresh copy.
    spawnedCopy = nullptr;
  }
  if (GameObject* sub = subObject.get()) sub->SetActive(false);
  // Goes to its parent's origin, not to a remembered place, whenever Hide runs, so the object has
  // to belong there.
  if (GameObject* hidden = objectToHide.get()) hidden->transform().localPosition = Vec3(0);
}

void AnimateAutomaticSubObject::Bind(TypeBuilder<AnimateAutomaticSubObject>& t) {
  t.Base<Behaviour>()
      .Required("animator", &AnimateAutomaticSubObject::animator)
      .Field("animationName", &AnimateAutomaticSubObject::animationName)
      .Field("subObject", &AnimateAutomaticSubObject::subObject)
      .Field("objectToHide", &AnimateAutomaticSubObject::objectToHide)
      .Field("templateToSpawn", &AnimateAutomaticSubObject::templateToSpawn)
      .State("spawnedCopy", &AnimateAutomaticSubObject::spawnedCopy)
      .Op("Show", &AnimateAutomaticSubObject::Show)
      .Op("Hide", &AnimateAutomaticSubObject::Hide);
}

}  // namespace gemar
