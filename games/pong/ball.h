// A Pong ball: launched along its forward axis at start (an impulse of one
// unit, so its speed is 1 / mass), it shows an effect and plays its sound at
// each trigger contact, and is removed when it touches an "Out Of Bounds"
// volume or leaves the camera's view. Removal happens once, however many
// reasons arrive before it takes effect.
#pragma once

#include "games/scoring/ball_type.h"
#include "games/pong/pong_game_manager.h"
#include "games/scoring/score_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class Ball : public Behaviour {
 public:
  static constexpr const char* kOutOfBounds = "Out Of Bounds";
  static constexpr const char* kCameraSurface = "Camera Bounce Surface";

  Handle<Rigidbody> rb;
  Vec3 direction{0, 0, 0};
  Handle<ScoreManager> scoreManager;
  Handle<PongGameManager> gameManager;
  BallType ballType = BallType::positive;
  Handle<GameObject> effect;           // template, copied at each contact
  Handle<GameObject> explosionEffect;  // template, copied when the ball is removed
  Handle<AudioSource> soundEffect;     // played at each contact
  bool deleted = false;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnBecameInvisible() override;

  // +1 for a positive ball, -1 for a negative one.
  void AddScore();
  void DeleteBall();

  static void Bind(TypeBuilder<Ball>& t);

 private:
  MissingRefs missing_;
};

}  // namespace gemar
