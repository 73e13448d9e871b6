// A random spawner in front of the camera: one of its templates appears at a
// random screen point, twice the near-clip distance away, turned like the
// camera. The arcade Score asks for a spawn (after a short effect) at its score
// steps; a marker-found report also spawns one when something delivers it (the
// spawner does not subscribe to the tracker itself).
#pragma once

#include <vector>

#include "ar/marker_event_handler.h"
#include "platform/physics/collider.h"

namespace gemar {

class SpawnManager : public MarkerEventHandler {
 public:
  static constexpr float kEffectLead = 0.5f;  // seconds between the effect and the spawn

  std::vector<Handle<GameObject>> objectTemplates;
  Handle<Collider> imageTargetCollider;
  bool spawn = false;
  float scaleFactor = 1;  // kept for the scenes; not read
  Handle<GameObject> effectTemplate;
  bool spawnEffect = false;

  void SpawnRandom();
  void SpawnThreeBalls();
  void OnMarkerFound() override;

  static void Bind(TypeBuilder<SpawnManager>& t);

 protected:
  // Records the marker of this object or the nearest ancestor, without subscribing.
  void Start() override;
  void Update() override;

 private:
  Routine SpawnAfterEffect();
  Handle<ImageTarget> marker_;
};

}  // namespace gemar
