// The arrow set-up: a spinning arrow flies up from where it is shot; its first
// touch switches it off and removes it a second later, and every touch of
// anything but "Bounds" reverses the spin of the heart target. Rotate_the_object
// is the general rotator that turns the heart.
#pragma once

#include "platform/scene/behaviour.h"

namespace gemar {

class Rigidbody;
class ScoreManager;
class Rotate_the_object;

class Arrow : public Behaviour {
 public:
  static constexpr float kSpin = 200;  // degrees per second about its own y axis
  static constexpr float kRemoveSeconds = 1;
  static constexpr const char* kBoundsName = "Bounds";

  Handle<Rigidbody> rb;
  Handle<ScoreManager> scoreManager;  // not used
  Handle<GameObject> spawnEffect;     // optional
  Handle<GameObject> hitEffect;       // not read
  Handle<GameObject> missEffect;      // not read
  bool triggerDestroy = false;        // not read
  bool triggerHide = false;           // not read
  int value = 1;                      // not read
  int targetId = 0;                   // not read
  Handle<Rotate_the_object> heartsRotation;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  static void Bind(TypeBuilder<Arrow>& t);
};

// Empty: the arrow scene's shoot control is a BasicSpawner's Spawn().
class ArrowShoot : public Behaviour {
 public:
  static void Bind(TypeBuilder<ArrowShoot>& t);
};

class Rotate_the_object : public Behaviour {
 public:
  float Rotation_X = 0;
  float Rotation_Y = 20;
  float Rotation_Z = 0;
  Handle<GameObject> rotationCenter;  // optional

  void Update() override;

  static void Bind(TypeBuilder<Rotate_the_object>& t);
};

}  // namespace gemar
