// How the child steers the ski run's gem collector: the run has a few lanes,
// each marked by an object where the collector sits in it, and on-screen
// buttons move the collector to a lane (or one lane left or right). Moves are
// immediate, so a tap is a move in the same frame.
#pragma once

#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class LaneSteering : public Behaviour {
 public:
  Handle<GameObject> collector;
  std::vector<Handle<GameObject>> lanes;  // left to right
  int startLane = 0;

  void Start() override;
  // Out-of-range lanes are clamped to the nearest lane there is.
  void MoveToLane(int index);
  void MoveLeft() { MoveToLane(lane - 1); }
  void MoveRight() { MoveToLane(lane + 1); }
  int currentLane() const { return lane; }

  static void Bind(TypeBuilder<LaneSteering>& t);

 private:
  int lane = 0;
  MissingRefs missing_;
};

}  // namespace gemar
