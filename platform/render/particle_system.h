// Particle effects, simulated by us and deterministic from their seed: emission
// over time, lifetime, start speed / size / colour, gravity, a particle cap.
// Play, Stop, Clear and Simulate act on the effect and, when asked, on the
// effects of its descendants (the engine's "with children").
// With `collision` on, a particle that enters a solid collider of a layer in
// `collidesWith` dies there; with `trigger` on, particles entering trigger
// volumes of those layers are reported (see Component::OnParticleCollision).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/renderer.h"

namespace gemar {

class ParticleSystem : public Renderer {
 public:
  // The ranges `gemar check` holds rates and counts to; an effect keeps at most
  // kMaxParticles whatever its maxParticles says.
  static constexpr float kMaxRateOverTime = 100000;
  static constexpr int kMaxParticles = 100000;

  bool playOnAwake = true;
  bool looping = true;
  float duration = 5;
  float startLifetime = 1;
  float startSpeed = 1;
  float startSize = 0.1f;
  Color startColor{1, 1, 1, 1};
  float rateOverTime = 10;
  int maxParticles = 1000;
  float gravityModifier = 0;
  uint32_t seed = 1;
  bool collision = false;
  int collidesWith = -1;  // layer mask: bit n is layer n; -1 = every layer
  bool trigger = false;

  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
    float lifetime;
    bool inTrigger = false;
  };

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Fast-forwards to time `t` of the effect; with `restart` it starts from
  // empty at time 0 first.
  void Simulate(float t, bool withChildren = true, bool restart = true);
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // By-name forms (scene listeners, animation events): with children.
  void PlayAll() { Play(true); }
  void StopAll() { Stop(true); }
  void ClearAll() { Clear(true); }

  void OnEnable() override;
  void Update() override;
  static void Bind(TypeBuilder<ParticleSystem>& t);

 private:
  template <class F>
  void ForTree(bool withChildren, F&& f);
  void Advance(float dt);
  float NextUnit();
  void Seed();
  // The collision and trigger pass after a frame's motion (particle_collision.cpp).
  void Collide();

  bool playing_ = false;
  bool awakePlayed_ = false;
  bool seeded_ = false;
  float time_ = 0;
  double emitDebt_ = 0;
  uint32_t rng_ = 1;
  std::vector<Particle> particles_;
};

}  // namespace gemar
