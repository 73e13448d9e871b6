// The dragon of the dragon game. Its head (DragonHead, a trigger) swallows what
// it touches: the thing sits in its mouth and, if it is a ball, stops, shrinks
// away and makes the dragon eat. The dragon (DragonAdvanced) breathes fire each
// time the score passes its next step and keeps facing the middle of its
// parent, upright with it.
#pragma once

#include "platform/scene/behaviour.h"

namespace gemar {

class Animator;
class ScoreManager;

class DragonAdvanced : public Behaviour {
 public:
  static constexpr int kFireStep = 5;
  static constexpr float kFireSeconds = 2;

  Handle<GameObject> head;         // not read
  Handle<GameObject> flameThrower; // not read
  Handle<ScoreManager> scoreManager;
  Handle<Animator> animator;
  int fireTimer = 0;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  Routine Fire();
  Routine Eat();

  static void Bind(TypeBuilder<DragonAdvanced>& t);

 private:
  void SetFlag(const char* name, bool on);
};

class DragonHead : public Behaviour {
 public:
  Handle<DragonAdvanced> dragonAdvanced;
  bool parenting = true;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  static void Bind(TypeBuilder<DragonHead>& t);
};

}  // namespace gemar
