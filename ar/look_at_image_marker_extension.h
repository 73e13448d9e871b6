// Turns the marker content (the marker object's first child) about the
// marker's vertical axis to the quarter turn closest to facing the viewer,
// each time the marker is found.
#pragma once

#include "ar/marker_event_handler.h"
#include "platform/core/math.h"
#include "platform/scene/game_object.h"

namespace gemar {

class LookAtImageMarkerExtension : public MarkerEventHandler {
 public:
  static void Bind(TypeBuilder<LookAtImageMarkerExtension>& t);

 protected:
  void Start() override;
  void OnMarkerFound() override;

 private:
  void FaceCamera(GameObject& target);

  Handle<GameObject> content;
  Vec3 lookAt{0, 0, 0};
};

}  // namespace gemar
