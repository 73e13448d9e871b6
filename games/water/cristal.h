// The crystal hunt of the electric-water games: a crystal touched gives a
// point and 5 s on the clock, vanishes with an effect (removed 3 s later) and
// has the CristalManager place the next one, at its spawn points in turn.
#pragma once

#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class ScoreManager;
class Timer;
class CristalManager;

class Cristal : public Behaviour {
 public:
  static constexpr float kAddedSeconds = 5;
  static constexpr float kRemoveSeconds = 3;

  Handle<CristalManager> cristalManager;
  Handle<GameObject> effect;
  Handle<ScoreManager> scoreManager;
  Handle<Timer> timer;

  void Start() override;
  // Every contact counts: the crystal keeps its volume until it is removed.
  void OnTriggerEnter(Collider& other) override;

  static void Bind(TypeBuilder<Cristal>& t);

 private:
  MissingRefs missing_;
};

class CristalManager : public Behaviour {
 public:
  std::vector<Handle<GameObject>> spawnPoints;
  int currentId = 0;
  Handle<GameObject> cristalTemplate;

  // Places the next crystal: at spawn point 1, 2, … and round to 0.
  void SpawnNext();

  static void Bind(TypeBuilder<CristalManager>& t);

 private:
  MissingRefs missing_;
};

}  // namespace gemar
