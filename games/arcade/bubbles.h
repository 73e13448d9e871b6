// The bubble set-up: bubbles appear at random points just in front of the
// camera, drift forward at 1 unit a second, and pop when touched: a bubble
// grows to full size, then leaves its sound and effect and is gone.
#pragma once

#include "platform/scene/behaviour.h"

namespace gemar {

class Bubble : public Behaviour {
 public:
  static constexpr float kGrowRate = 4;  // scale per second while popping

  float lifeTime = 5;
  Handle<GameObject> popSound;
  Handle<GameObject> popEffect;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  Routine Pop();

  static void Bind(TypeBuilder<Bubble>& t);

 private:
  bool popping_ = false;  // a bubble pops once, however often it is touched
};

class BubbleSpawner : public Behaviour {
 public:
  static constexpr float kViewDistance = 1;

  Handle<GameObject> bubble;
  float delay = 1;

  void Start() override;
  Routine SpawnBubbles();

  static void Bind(TypeBuilder<BubbleSpawner>& t);
};

}  // namespace gemar
