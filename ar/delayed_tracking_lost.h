// Item lists shown one at a time while a marker is tracked. Each find shows the
// next item of `showItem` (wrapping after the last) with its particle effects
// restarted; DelayedTrackingLost also moves on at each tap while tracked and
// hides every item on loss, DelayedTrackingLostSensation hides only the item it
// showed. Items that are unset or destroyed are passed over.
#pragma once

#include <vector>

#include "ar/marker_event_handler.h"
#include "platform/scene/game_object.h"

namespace gemar {

class DelayedTrackingLost : public MarkerEventHandler {
 public:
  bool tapEnabled = false;
  std::vector<Handle<GameObject>> showItem;

  static void Bind(TypeBuilder<DelayedTrackingLost>& t);

 protected:
  void Awake() override;
  void Update() override;
  void OnMarkerFound() override;
  void OnMarkerLost() override;

 private:
  void HideItem();
  void ShowNew();
  void ResetParticles();

  int counter = -1;
  bool tracking = false;
};

class DelayedTrackingLostSensation : public MarkerEventHandler {
 public:
  std::vector<Handle<GameObject>> showItem;

  static void Bind(TypeBuilder<DelayedTrackingLostSensation>& t);

 protected:
  void Awake() override;
  void OnMarkerFound() override;
  void OnMarkerLost() override;

 private:
  void HideItem();
  void ShowNew();
  void ResetParticles();

  int counter = -1;
};

}  // namespace gemar
