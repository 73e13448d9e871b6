// A spawner of the dragon game: while spawning it makes a copy of its template
// at its own place every `delay` seconds (kept as its child unless `parenting`
// is off), and from start it also drops a copy at a random point 10 units into
// the view every `delay` seconds. Controls bind Spawn() (a shoot button) and
// the start and stop operations.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class BasicSpawner : public Behaviour {
 public:
  static constexpr float kViewDistance = 10;

  Handle<GameObject> spawnTemplate;
  bool autoSpawn = false;
  int delay = 1;
  bool parenting = true;

  void Start() override;
  void StartSpawning();
  void StopSpawning();
  void Spawn();
  void SpawnWithinViewport();
  Routine RepeatSpawn();

  static void Bind(TypeBuilder<BasicSpawner>& t);

 private:
  MissingRefs missing_;
};

}  // namespace gemar
