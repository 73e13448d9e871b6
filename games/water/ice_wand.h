// The wand the child holds near the gem in the electric-water game. Sparks
// (objects tagged "Enemy") cost a life, anything else it meets gives one back,
// each half a second after the touch; the game is over when the allowed hits
// run out, and the next scene of the build list (the result screen) opens.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/ui/canvas.h"

namespace gemar {

class IceWand : public Behaviour {
 public:
  static constexpr float kHitDelay = 0.5f;

  Handle<GameObject> particleEffectElectric;
  Handle<GameObject> particleEffectPositive;
  Handle<Text> livesText;
  int lives = 5;
  int negativeHitLimit = 4;

  void OnTriggerEnter(Collider& other) override;
  void PositiveHit();
  void ElctroHit();
  void GameOver();

  static void Bind(TypeBuilder<IceWand>& t);

 private:
  void ShowLives();
  void EffectOnWand(const Handle<GameObject>& effect);
};

}  // namespace gemar
