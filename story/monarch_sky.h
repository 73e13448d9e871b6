// The feeding page of the monarch story: the monarch carried on the gem eats
// what its trigger volume meets and is hit by what is tagged "Enemy". The 41st
// meal or the third hit moves the story on to the next page.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/canvas.h"

namespace gemar {

class MonarchSky : public Behaviour {
 public:
  static constexpr int kMealsToFinish = 41;
  Handle<GameObject> particleEffect;
  Handle<GameObject> negativeEffect;
  Handle<Text> scoreText;
  int score = 0;
  int negativeHitLimit = 3;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void HasEaten();
  void Hit();
  void GameOver();

  static void Bind(TypeBuilder<MonarchSky>& t);

 private:
  void SetFlag(const char* name, bool on);
  void Show(const Handle<GameObject>& effect);
};

}  // namespace gemar
