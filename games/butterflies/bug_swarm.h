// Bugs that scurry over a flat region on the gem, in the local space of the
// swarm's object: each runs towards its own target, which jumps to a random
// point of the region every fraction of a second, and pauses and runs again at
// random. SwarmAI gives its bugs their targets; BugTarget is a target that moves
// itself; BugClick squashes a tapped bug.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class BugsAI : public Behaviour {
 public:
  static constexpr float kSpeedFactor = 1.5f;
  Vec2 SpeedRange{1, 3};
  Vec2 ScaleRange{1, 3};
  Vec2 RunRange{1, 5};
  Vec2 WaitRange{1, 5};
  float rotSpeed = 3;
  Handle<GameObject> BugTarget;
  float speed = 0;
  float bugscale = 1;
  float waittime = 1;
  float RunTime = 1;
  bool Sleep = false;

  void Start() override;
  void Update() override;
  Routine Alive();

  static void Bind(TypeBuilder<BugsAI>& t);

 private:
  MissingRefs missing_;
};

struct BugTargetStruct {
  Handle<GameObject> Trans;
  float Interval = 0;
  float tick = 0;
};

class SwarmAI : public Behaviour {
 public:
  std::vector<Handle<BugsAI>> Bugs;
  std::vector<BugTargetStruct> Targets;
  Vec2 TargetIntervalRange{0.1f, 0.2f};
  Vec2 xRegionSize{-1, 1};
  Vec2 yRegionSize{-1, 1};

  // Before any bug starts: one target per bug, under the swarm's object.
  void Awake() override;
  void Update() override;

  static void Bind(TypeBuilder<SwarmAI>& t);

 private:
  MissingRefs missing_;
};

class BugTarget : public Behaviour {
 public:
  Vec2 TargetIntervalRange{0.1f, 0.2f};
  float x = 0;
  float z = 0;
  float TargetInterval = 0;
  Vec2 xRegionSize{-1, 1};
  Vec2 yRegionSize{-1, 1};

  void Awake() override;
  void Start() override;
  void Update() override;
  Routine RandomTargetLocation();
  void placenewtarget();

  static void Bind(TypeBuilder<BugTarget>& t);
};

class BugClick : public Behaviour {
 public:
  Handle<GameObject> splat;
  Handle<GameObject> Bug;

  void OnMouseDown() override;
  static void Bind(TypeBuilder<BugClick>& t);
};

}  // namespace gemar
