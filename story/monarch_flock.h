// The monarch of a flock: flies by the flock rules (FlockAgent) until it is
// sent to land on a point: it glides there in 1 s, follows the point for
// another second, rests 2 s, takes off and is gone 5 s later. The catch game
// tells monarchs apart by `mainColor` and lands caught ones through `Land`.
#pragma once

#include "story/flock_agent.h"

namespace gemar {

class Animator;

class MonarchFlock : public FlockAgent {
 public:
  Handle<GlobalFlock> globalFlock;
  Handle<GameObject> triggerEffect;
  Color mainColor{1, 1, 1, 1};
  Handle<GameObject> landingPoint;
  Handle<GameObject> flyAwayPoint;
  Vec3 startPosition{0, 0, 0};
  Quat startRotation = math::Identity();
  bool landing = false;

  MonarchFlock() { speed = 0.5f; }
  void Land();
  void FlyAway();
  // A copy of `triggerEffect` at `other`, as its child, gone after 2 s.
  void EmitEffect(GameObject* other);

  static void Bind(TypeBuilder<MonarchFlock>& t);

 protected:
  const char* FlyState() const override { return "fly"; }
  Handle<GlobalFlock>& FlockRef() override { return globalFlock; }
  const Handle<GlobalFlock>& FlockRef() const override { return globalFlock; }
  bool Grounded() const override { return landing; }

 private:
  Routine _Land();
  Routine _FlyAway();
  void SetFlag(const char* name, bool on);
};

// The plainer butterfly: the same flight, another model, no landing.
class Flock : public FlockAgent {
 public:
  Handle<gemar::GlobalFlock> GlobalFlock;

  Flock() { speed = 1; }
  static void Bind(TypeBuilder<Flock>& t);

 protected:
  const char* FlyState() const override { return "Butterfly Effect 2 Fly Idle"; }
  Handle<gemar::GlobalFlock>& FlockRef() override { return GlobalFlock; }
  const Handle<gemar::GlobalFlock>& FlockRef() const override { return GlobalFlock; }
};

}  // namespace gemar
