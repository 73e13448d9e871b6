// The meteor shower: the spawner drops meteors at random points of a box
// around itself, at one of two intervals, each with a push along its heading;
// a meteor keeps accelerating, points where it flies, whistles higher the
// faster it goes, and freezes where it strikes anything but the camera target
// or the player, leaving one mark (a crater) and falling silent.
#pragma once

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class Rigidbody;

class MeteorSpawner : public Behaviour {
 public:
  Handle<GameObject> objectToSpawn;
  std::string spawnRoutine;  // the name the spawn routine runs under, once started
  float spawnWhight = 1;
  float spawnHight = 1;
  float spawnDepth = 1;
  Vec3 currentSpawnPoint{0, 0, 0};
  float waitTimeStart = 1;
  float waitTimeCurrent = 0;
  float randomTimeMuliplyer = 0;
  float forseOnSpawnStart = 0;
  float forseOnSpawnCurrent = 0;
  float randomMultiplyer = 0;
  bool isSpawning = true;

  void Start() override;
  Routine SpawnMeteors();

  static void Bind(TypeBuilder<MeteorSpawner>& t);

 private:
  MissingRefs missing_;
};

class MeteorObject : public Behaviour {
 public:
  static constexpr float kTurnSpeed = 0.1f;  // below this the meteor keeps its rotation

  float speed = 0;
  float randomMinus = 0;
  float randomPlus = 0;
  bool wasHit = false;
  bool trackSpawned = false;
  Handle<GameObject> spawnObject;
  Handle<Rigidbody> rb;
  Vec3 point1{0, 0, 0};           // not read
  Vec3 point2{0, 0, 0};           // not read
  Vec3 direction{0, 0, 0};        // not read
  Vec3 randomDirection{0, 0, 0};  // not read
  Handle<AudioSource> targetSound;
  float pitchStart = 1;
  float pitchMultiplyer = 0;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  static void Bind(TypeBuilder<MeteorObject>& t);
};

}  // namespace gemar
