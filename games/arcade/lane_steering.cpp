/*
 * Every move, from Start or from a button, goes through MoveToLane, which limits the index, stores
 * it and copies the lane marker's position to the collector. A step left or right counts from the
 * stored lane.
 */
#include "games/arcade/lane_steering.h"

#include <algorithm>

#include "platform/reflect/bind.h"
#include "platform/scene/game_object.h"

namespace gemar {

void LaneSteering::Start() { MoveToLane(startLane); }

void LaneSteering::MoveToLane(int index) {
  // Must come before the clamp: with no lanes its upper limit would be -1, below the lower one,
  // which std::clamp does not allow.
  if (lanes.empty()) {
    missing_.Report(*this, "lanes", "is empty");
    return;
  }
  // With three lanes, 5 becomes 2 and -1 becomes 0. The lane is stored even if the collector or
  // marker is missing.
  lane = std::clamp(index, 0, static_cast<int>(lanes.size()) - 1);
  GameObject* c = collector.get();
  GameObject* mark = lanes[static_cast<size_t>(lane)].get();
  if (!c) missing_.Report(*this, "collector");
  if (c && mark) c->transform().SetPosition(mark->transform().position());
}

void LaneSteering::Bind(TypeBuilder<LaneSteering>& t) {
  t.Base<Behaviour>()
      .Required("collector", &LaneSteering::collector)
      .Field("lanes", &LaneSteering::lanes)
      .Field("startLane", &LaneSteering::startLane)
      .State("lane", &LaneSteering::lane)
      .Op("MoveToLane", &LaneSteering::MoveToLane)
      .Op("MoveLeft", &LaneSteering::MoveLeft)
      .Op("MoveRight", &LaneSteering::MoveRight);
}

}  // namespace gemar
