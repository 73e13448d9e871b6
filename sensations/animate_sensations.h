// Generic clip cycling for any creature model: each press of the button plays
// the next clip of the model's controller and shows its name as the caption.
// AnimateSensations plays 1, 2, ..., L-1, 0; AnimateWithInfo plays 1, ..., L-2, 0
// and also shows the matching `textInfo` label's text in `currentText`.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "sensations/caption.h"

namespace gemar {

class AnimateSensations : public Behaviour {
 public:
  Handle<GameObject> AnimateModel;
  Handle<Button> btn;
  Handle<Animator> anim;
  std::vector<std::string> animationClips;  // the model's clip names, in the controller's order
  int counter = 0;
  std::string animationName;  // the clip started last

  void Start() override;
  void TaskOnClick();
  // Advances `counter` as a press does, without playing or captioning.
  void IncreaseCounter();
  static void Bind(TypeBuilder<AnimateSensations>& t);

 private:
  MissingRefs missing_;
};

class AnimateWithInfo : public Behaviour {
 public:
  Handle<GameObject> AnimateModel;
  Handle<Button> btn;
  Handle<Text> currentText;
  std::vector<Handle<Text>> textInfo;  // one label per action
  Handle<Animator> anim;
  std::vector<std::string> animationClips;
  int counter = 0;
  std::string animationName;

  void Start() override;
  void TaskOnClick();
  void IncreaseCounter();
  static void Bind(TypeBuilder<AnimateWithInfo>& t);

 private:
  MissingRefs missing_;
};

}  // namespace gemar
