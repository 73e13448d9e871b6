// Spawns one copy of a template the first time its marker is found. The copy
// is not under the marker, so it stays when the marker is lost, and it is never
// spawned again in the scene.
#pragma once

#include "ar/marker_event_handler.h"
#include "platform/scene/game_object.h"

namespace gemar {

class ObjectSpawnImageTarget : public MarkerEventHandler {
 public:
  Handle<GameObject> objectTemplate;  // {template: Name}

  static void Bind(TypeBuilder<ObjectSpawnImageTarget>& t);

 protected:
  void OnMarkerFound() override;

 private:
  bool spawned = false;
};

}  // namespace gemar
