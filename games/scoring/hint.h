// A game tip shown once per game, for 2 s, after the first penalty
// (ScoreManager's DecreaseScore with a value). Its wording is set in the scene.
#pragma once

#include "platform/scene/missing_refs.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/canvas.h"

namespace gemar {

class ScoreManager;

class Hint : public Behaviour {
 public:
  static constexpr float kShownSeconds = 2;

  Handle<ScoreManager> scoreManager;  // looked up at start; kept for the games that reach it from here
  Handle<Text> hintText;
  bool hintShown = false;

  void Start() override;
  // Only the first call of a scene load shows the tip.
  void ShowHint();
  void HideHint();

  static void Bind(TypeBuilder<Hint>& t);

 private:
  MissingRefs missing_;
};

}  // namespace gemar
