// One butterfly of a flock: it flies forward about its flock object's centre,
// turns back when it leaves the flock's area and, one frame in five, steers by
// the flock rules (towards its neighbours' centre and the flock's goal, away
// from those closer than 1, at their mean speed). MonarchFlock and Flock are
// the two kinds; this holds what they share.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class FlockCentre;
class GlobalFlock;
class GlobalFlockHandler;

class FlockAgent : public Behaviour {
 public:
  float speed = 0.5f;
  float rotationSpeed = 4;
  Vec3 avarageHeading{0, 0, 0};
  Vec3 avaragePosition{0, 0, 0};
  float neighbourDistance = 1;
  bool turning = false;
  Vec3 parentPos{0, 0, 0};

  void Start() override;
  void Update() override;
  void ApplyRules();

  // The flock this butterfly reads: the GlobalFlock on its parent, or else the
  // GlobalFlockHandler there; nullptr when neither is (it then flies straight on).
  FlockCentre* Centre() const;
  // Its entry in the flock list, which its flock gives it when spawning it.
  void SetFlockIndex(int index) { flockIndex_ = index; }

  static void Bind(TypeBuilder<FlockAgent>& t);

 protected:
  // The animation state the butterfly starts in.
  virtual const char* FlyState() const = 0;
  // The GlobalFlock reference of the kind (its field has a different name in each).
  virtual Handle<GlobalFlock>& FlockRef() = 0;
  virtual const Handle<GlobalFlock>& FlockRef() const = 0;
  // Whether the per-frame flight is off (a landing monarch).
  virtual bool Grounded() const { return false; }
  MissingRefs missing_;

 private:
  Handle<GlobalFlockHandler> handler_;
  int flockIndex_ = -1;
};

}  // namespace gemar
