// Extra objects for one animation: while `animator` plays the clip named
// `animationName` (on its first layer), `subObject` is shown, `objectToHide`
// is moved far out of view and one copy of `templateToSpawn` stands beside the
// behaviour's object; at any other clip all of that is undone.
#pragma once

#include <string>

#include "platform/anim/animator.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "sensations/caption.h"

namespace gemar {

class AnimateAutomaticSubObject : public Behaviour {
 public:
  Handle<Animator> animator;
  std::string animationName;
  Handle<GameObject> subObject;
  Handle<GameObject> objectToHide;
  Handle<GameObject> templateToSpawn;
  Handle<GameObject> spawnedCopy;

  void Start() override;
  void Update() override;
  void Show();
  void Hide();
  static void Bind(TypeBuilder<AnimateAutomaticSubObject>& t);

 private:
  MissingRefs missing_;
};

}  // namespace gemar
