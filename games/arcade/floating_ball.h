// A ball of the dragon game that bobs up and down where it was placed; touched,
// it asks the scene's random spawner for a new ball elsewhere and goes 1 s later.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class ScreenRandomSpawner;

class FloatingBall : public Behaviour {
 public:
  static constexpr float kRemoveSeconds = 1;

  float amplitude = 0;
  float speed = 0;
  float tempVal = 0;
  Vec3 tempPos{0, 0, 0};
  Handle<ScreenRandomSpawner> randomSpawner;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  static void Bind(TypeBuilder<FloatingBall>& t);

 private:
  MissingRefs missing_;
};

}  // namespace gemar
