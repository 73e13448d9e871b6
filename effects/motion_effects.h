// Movement, volume and look helpers of the effect scenes: box colliders that
// switch off after a while (ColliderTurnOff), a wind parameter on a shared
// material (TrWind), a random start rotation (ObjectRandomRotationStart), a
// steering follower (TargetFollow), detaching (Unparent), spinning (Spinner),
// aiming (LookAt) and a button look reset (ButtoClickReset).
#pragma once

#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"

namespace gemar {

class ColliderTurnOff : public Behaviour {
 public:
  float timer = 6;
  static void Bind(TypeBuilder<ColliderTurnOff>& t);

 protected:
  void Start() override;
  void Update() override;

 private:
  std::vector<Handle<BoxCollider>> boxes_;
  float startTime = 0;
};

class TrWind : public Behaviour {
 public:
  MaterialRef SharedMaterial;
  float Power = 0;
  static void Bind(TypeBuilder<TrWind>& t);

 protected:
  void FixedUpdate() override;
};

class ObjectRandomRotationStart : public Behaviour {
 public:
  float x = 0, y = 0, z = 0;
  static void Bind(TypeBuilder<ObjectRandomRotationStart>& t);

 protected:
  void OnEnable() override;
};

class TargetFollow : public Behaviour {
 public:
  Handle<GameObject> targetObject;
  float speed = 1;
  float rotationSpeed = 1;
  float randomMin = 0;
  float randomMax = 1;
  float randomSeed = 0;
  bool movingAvalable = true;
  bool randomizeMovement = false;
  bool randomizeRotation = false;
  float maxDistance = 1;
  float speedMultiplyer = 1;

  // The speed set on the body at distance `d` from the target, `now` seconds since start.
  float SpeedAt(float d, double now) const;
  static void Bind(TypeBuilder<TargetFollow>& t);

 protected:
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  bool IsTarget(const Collider& other) const;
  float currentSpeed_ = 0;
  float currentRotationSpeed_ = 0;
  Vec3 direction_{0, 0, 1};
  Quat lookRotation_ = math::Identity();
  Handle<Rigidbody> body_;
  bool warned_ = false;
};

class Unparent : public Behaviour {
 public:
  static void Bind(TypeBuilder<Unparent>& t);

 protected:
  void Start() override;
};

class Spinner : public Behaviour {
 public:
  Vec3 EulersPerSecond{0, 0, 0};
  static void Bind(TypeBuilder<Spinner>& t);

 protected:
  void Update() override;
};

class LookAt : public Behaviour {
 public:
  Handle<GameObject> target;
  static void Bind(TypeBuilder<LookAt>& t);

 protected:
  void Update() override;
};

class ButtoClickReset : public Behaviour {
 public:
  void OnClick();
  static void Bind(TypeBuilder<ButtoClickReset>& t);

 protected:
  void Start() override;

 private:
  Handle<Button> button_;
};

}  // namespace gemar
