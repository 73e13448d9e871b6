// Next and back controls: behaviours that, when their scene starts, wire their
// buttons to load the build-list neighbour (active build index plus or minus
// one). Only the buttons that are set are wired, so a screen without a back
// button still starts.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/ui/button.h"

namespace gemar {

class LoadNextSceneScript : public Behaviour {
 public:
  Handle<Button> nextBtn;
  Handle<Button> backBtn;

  void Start() override;
  void GoToNextLevel();
  void GoToLastLevel();
  void GoHome();

  static void Bind(TypeBuilder<LoadNextSceneScript>& t);
};

class LoadLastScene : public Behaviour {
 public:
  Handle<Button> backBtn;

  void Start() override;
  void LastScene();

  static void Bind(TypeBuilder<LoadLastScene>& t);
};

// Its "fade" operations load at once: there is no transition effect.
class LevelChanger : public Behaviour {
 public:
  Handle<Button> nextBtn;
  Handle<Button> backBtn;

  void Start() override;
  void FadeToNextLevel();
  // Does nothing on a screen without a back button.
  void FadeToLastLevel();

  static void Bind(TypeBuilder<LevelChanger>& t);
};

}  // namespace gemar
