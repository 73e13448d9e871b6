// The objects that fly at the player in the electric-water games. An IceObject
// glides to its target in 4 s, waits there and goes after 16 s; a FireObject
// flies at 1.2 units a second and goes after about 6.7 s. Either vanishes when
// it touches a trigger and is removed a moment later.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class IceObject : public Behaviour {
 public:
  static constexpr float kTravelRate = 0.25f;   // of the way per second
  static constexpr float kLifetime = 4;         // in travelTime: 16 s
  static constexpr float kCaughtSeconds = 0.5f;

  Handle<GameObject> targetPoint;
  Vec3 startPosition{0, 0, 0};
  Vec3 targetPosition{0, 0, 0};
  float travelTime = 0;
  bool catched = false;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  static void Bind(TypeBuilder<IceObject>& t);

 private:
  MissingRefs missing_;
};

class FireObject : public Behaviour {
 public:
  static constexpr float kSpeed = 1.2f;        // units per second
  static constexpr float kLifetime = 8;        // in travelTime: about 6.7 s
  static constexpr float kCaughtSeconds = 0.2f;

  Handle<GameObject> targetPoint;  // given by its spawner
  Vec3 startPosition{0, 0, 0};
  Vec3 targetPosition{0, 0, 0};
  float travelTime = 0;
  bool catched = false;
  int value = 0;
  float distance = 0;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  static void Bind(TypeBuilder<FireObject>& t);

 private:
  MissingRefs missing_;
};

}  // namespace gemar
