// An overlay (a hint such as "point the camera at the gem") that disappears for
// good when any marker handler that was active when it started reports a find.
#pragma once

#include <vector>

#include "ar/marker_event_handler.h"
#include "platform/scene/behaviour.h"

namespace gemar {

class DisableOnAnyMarkerFound : public Behaviour {
 public:
  static void Bind(TypeBuilder<DisableOnAnyMarkerFound>& t);

 protected:
  void Start() override;

 private:
  void DisableObject();

  std::vector<Handle<MarkerEventHandler>> markerHandlers;
};

}  // namespace gemar
