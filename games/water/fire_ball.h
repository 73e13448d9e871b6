// The ball the child holds in the fire-ball game. Sparks ("Enemy") cost a
// point and one of its allowed hits; a valued orb (an object with a
// FireObject) gives its points half a second later and an allowed hit back.
// When the allowed hits run out the Pong result screen opens.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class ScoreManager;

class FireBall : public Behaviour {
 public:
  static constexpr float kHitDelay = 0.5f;
  static constexpr const char* kGameOverScene = "Scenes/Pong/99 - Score";

  Handle<GameObject> particleEffectElectric;
  Handle<GameObject> particleEffectPositive;
  Handle<GameObject> particleEffectChange;
  int negativeHitLimit = 2;
  Handle<ScoreManager> scoreManager;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void ElectroHit();
  void GameOver();
  Routine PositiveHit(int value);

  static void Bind(TypeBuilder<FireBall>& t);

 private:
  void EffectOnBall(const Handle<GameObject>& effect);
  MissingRefs missing_;
};

}  // namespace gemar
