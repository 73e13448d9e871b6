// An object shown only while its marker is tracked: inactive from the start,
// made active on each find and inactive again on each loss.
#pragma once

#include "ar/marker_event_handler.h"
#include "platform/scene/game_object.h"

namespace gemar {

class EnableObjectImageTarget : public MarkerEventHandler {
 public:
  Handle<GameObject> objectToEnable;

  static void Bind(TypeBuilder<EnableObjectImageTarget>& t);

 protected:
  void Start() override;
  void OnMarkerFound() override;
  void OnMarkerLost() override;

 private:
  void SetShown(bool shown);
};

}  // namespace gemar
