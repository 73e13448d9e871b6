// The flock objects. GlobalFlock spawns its butterflies when the scene starts;
// GlobalFlockHandler is a marker handler that spawns them each time its marker
// is found, removes them when it is lost and, with `destroy`, removes them one a
// second from 10 s after the find. Both move the flock's goal now and then.
#pragma once

#include <vector>

#include "ar/marker_event_handler.h"
#include "story/flock_centre.h"

namespace gemar {

class GlobalFlock : public Behaviour, public FlockCentre {
 public:
  std::vector<Handle<GameObject>> butterflyTemplates;
  int areaSize = 3;
  int numButterflies = 15;
  std::vector<Handle<GameObject>> allButterfly;
  Vec3 goalPos{0, 0, 0};
  bool ordered = false;

  void Start() override;
  void Update() override;

  int AreaSize() const override { return areaSize; }
  Vec3 GoalPos() const override { return goalPos; }
  const std::vector<Handle<GameObject>>& Butterflies() const override { return allButterfly; }

  static void Bind(TypeBuilder<GlobalFlock>& t);

 private:
  MissingRefs missing_;
};

class GlobalFlockHandler : public MarkerEventHandler, public FlockCentre {
 public:
  std::vector<Handle<GameObject>> butterflyTemplates;
  int areaSize = 3;
  int numButterflies = 15;
  std::vector<Handle<GameObject>> allButterfly;
  Vec3 goalPos{0, 0, 0};
  bool destroy = false;

  void Update() override;
  Routine DestroyButterflies();

  int AreaSize() const override { return areaSize; }
  Vec3 GoalPos() const override { return goalPos; }
  const std::vector<Handle<GameObject>>& Butterflies() const override { return allButterfly; }

  static void Bind(TypeBuilder<GlobalFlockHandler>& t);

 protected:
  void OnMarkerFound() override;
  void OnMarkerLost() override;

 private:
  MissingRefs missing_;
};

}  // namespace gemar
