// The basket set-up: a spawner sends balls from its spawn point (it spawns
// faster as more are made with Spawn(), every third of those in a random
// colour), each ball is pushed along the camera's view once a second, and the
// basket gathers every ball it touches: the ball glides in, stays there still,
// and the fairy on the basket leans one way and the other with every third ball.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

namespace gemar {

class Rigidbody;

class BallSpawner : public Behaviour {
 public:
  Handle<GameObject> ballTemplate;
  int spawnDelay = 5;
  Handle<GameObject> spawnPoint;
  bool swiping = false;            // not read
  Vec3 swipeStartPosition{0, 0, 0};  // not read
  Vec3 swipeEndPosition{0, 0, 0};    // not read
  int counter = 0;
  Color ballColor{1, 1, 1, 1};

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Spawn();
  Routine SpawnRoutine();

  static void Bind(TypeBuilder<BallSpawner>& t);

 private:
  GameObject* SpawnAtPoint();
};

class BallController : public Behaviour {
 public:
  static constexpr float kPush = 1;
  static constexpr float kPushEvery = 1;

  Handle<GameObject> mainCamera;    // the scene's main camera when unset
  Handle<GameObject> centralPoint;  // not read
  Handle<Rigidbody> rb;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  Routine Push();
  void MoveUp() {}
  void MoveDown() {}
  void MoveLeft() {}
  void MoveRight() {}

  static void Bind(TypeBuilder<BallController>& t);
};

class Basket : public Behaviour {
 public:
  static constexpr float kGlideRate = 2;  // of the way per second

  int counter = 0;
  Handle<GameObject> fairyRoot;

  void OnTriggerEnter(Collider& other) override;
  void LateUpdate() override;
  Routine PlaceIntoBasket(GameObject* other);

  static void Bind(TypeBuilder<Basket>& t);
};

}  // namespace gemar
