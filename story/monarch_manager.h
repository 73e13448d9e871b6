// The landing page of the monarch story. MonarchManager calls monarchs one
// after another 2 units in front of the camera; each MonarchFly waits for a
// landing place (a flower on the gem) to touch it, settles on it and 6 s later
// asks the manager for the next. After the third landing a rainbow plays and
// the story moves on. LandOnTarget glides a placed monarch onto a target.
#pragma once

#include "platform/render/particle_system.h"
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"
#include "platform/ui/canvas.h"

namespace gemar {

class Animator;

class MonarchManager : public Behaviour {
 public:
  static constexpr int kMonarchs = 3;
  Handle<GameObject> monarchTemplate;
  int numOfMonarchs = 0;
  Handle<Text> landCounter;
  Handle<ParticleSystem> rainbow;
  Handle<ParticleSystem> rainbowDome;

  void Start() override;
  void CreateMonarch();
  Routine NewMonarch();
  Routine EndEffect();

  static void Bind(TypeBuilder<MonarchManager>& t);

 private:
  MissingRefs missing_;
};

class MonarchFly : public Behaviour {
 public:
  static constexpr float kRestSeconds = 5;
  Handle<Animator> animator;
  Vec3 preLandPosition{0, 0, 0};
  Quat preLandRotation = math::Identity();
  Handle<GameObject> destinationPoint;
  float destinationDelay = 0;
  Handle<GameObject> effectOnLand;

  void Start() override;
  // The first landing place to touch the monarch takes it; its own volume goes
  // at the end of the frame, and a second place touching it in the same
  // physics step is ignored.
  void OnTriggerEnter(Collider& other) override;
  Routine FlyToDestination();

  static void Bind(TypeBuilder<MonarchFly>& t);

 private:
  Routine Land(Handle<Collider> other);
  void SetFlag(const char* name, bool on);
  bool touched_ = false;
  MissingRefs missing_;
};

class LandOnTarget : public Behaviour {
 public:
  Handle<Animator> animator;
  Vec3 preLandPosition{0, 0, 0};
  Quat preLandRotation = math::Identity();
  Handle<GameObject> target;
  float delay = 0;

  void Start() override;
  Routine Land();

  static void Bind(TypeBuilder<LandOnTarget>& t);

 private:
  MissingRefs missing_;
};

}  // namespace gemar
