// Spawners of the catch game's gem: BugRegionSpawner adds one batch of bugs a
// short random while after it starts; SpawnDespawn keeps swapping the object on
// its spot for a fresh copy of one of its templates; TargetPositioner brings an
// object to where a marker was found.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class BugRegionSpawner : public Behaviour {
 public:
  Vec2 xRegionSize{-1, 1};
  Vec2 yRegionSize{-1, 1};
  Vec2 spawnTimerRange{2, 3};
  Vec2 spawnAmmountRange{5, 10};
  Handle<GameObject> Bug;
  bool autoSpawn = true;

  void Start() override;
  Routine SpawnCooker();
  void Spawn(int ammount);

  static void Bind(TypeBuilder<BugRegionSpawner>& t);

 private:
  MissingRefs missing_;
};

class SpawnDespawn : public Behaviour {
 public:
  Handle<GameObject> spawnTemplate;
  Handle<GameObject> spawnObject;
  std::vector<Handle<GameObject>> spawnTemplates;
  bool autoSpawn = false;
  int delay = 0;
  int repeat = 0;

  void Start() override;
  void SpawnRandom();
  void DeSpawn();
  void Spawn();

  static void Bind(TypeBuilder<SpawnDespawn>& t);

 private:
  Routine PlaceNext();
  MissingRefs missing_;
};

class TargetPositioner : public Behaviour {
 public:
  Handle<GameObject> mainObject;

  void Start() override;
  void TargetFound();
  void TargetLost();

  static void Bind(TypeBuilder<TargetPositioner>& t);
};

}  // namespace gemar
