/*
 * Simulates a particle effect: each Update ages and moves the living particles, emits new ones
 * with random directions, then runs the collision pass if wanted. Play, Stop, Clear and Simulate
 * steer the same clock, playing flag and particle list, for one effect or a whole tree.
 */
#include "platform/render/particle_system.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kSimulateStep = 1.0f / 60.0f;
}  // namespace

// The callback must work through its parameter, not `this`, which is only the effect the call
// began on.
template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
  if (!withChildren) return f(*this);
  for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

float ParticleSystem::NextUnit() {
  // Each effect has its own generator, so effects never disturb each other
  // or the app's random numbers.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The low 24 bits fit a float exactly, giving 0 to 1 with both ends included.
  return static_cast<float>(rng_ & 0xFFFFFFu) / 16777215.0f;
}

void ParticleSystem::Seed() {
  rng_ = seed * 2654435761u + 1u;
  seeded_ = true;
}

void ParticleSystem::Play(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) {
    if (!p.seeded_) p.Seed();  // an effect first played from code starts from its seed too
    // A finished effect starts over, while one stopped midway resumes at its old time.
    if (!p.playing_ && p.time_ >= p.duration && !p.looping) p.time_ = 0;
    p.playing_ = true;
  });
}

// Only emission ends; Advance still moves the living particles until they expire.
void ParticleSystem::Stop(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) { p.playing_ = false; });
}

void ParticleSystem::Clear(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

// Takes steps of at most 1/60 second: 0.04 gives two full steps and one of about 0.0067.
// Collisions are not tested here, as Update alone runs that pass.
void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  ForTree(withChildren, [t, restart](ParticleSystem& p) {
    if (restart) {
      p.particles_.clear();
      p.time_ = 0;
      p.emitDebt_ = 0;
      p.Seed();
    }
    bool was = p.playing_;
    // Advance emits nothing unless the effect is playing.
    p.playing_ = true;
    for (float done = 0; done < t; done += kSimulateStep) p.Advance(std::min(kSimulateStep, t - done));
    p.playing_ = restart ? false : was;  // a simulated effect is paused until played
  });
}

void ParticleSystem::Advance(float dt) {
  for (auto& q : particles_) {
    q.age += dt;
    q.velocity.y -= kGravity * gravityModifier * dt;
    q.position += q.velocity * dt;
  }
  // Expired particles go before emission, so their places can be filled in the same step.
  std::erase_if(particles_, [](const Particle& q) { return q.age >= q.lifetime; });
  if (!playing_) return;
  time_ += dt;
  if (time_ > duration) {
    if (!looping) {
      playing_ = false;
      return;
    }
    // Keeps the overshoot: with duration 5, a time of 5.01 becomes 0.01.
    time_ -= duration;
  }
  // Counted in double and emitted as a whole count, so a huge rate neither stalls
  // (a float stops changing above 2^24) nor loops once per particle it cannot keep.
  emitDebt_ += static_cast<double>(rateOverTime) * dt;
  // At 10 particles a second and steps of 0.016, each adds 0.16: the seventh reaches 1.12, emits
  // one and keeps 0.12.
  if (!(emitDebt_ >= 1)) {
    if (!(emitDebt_ >= 0)) emitDebt_ = 0;  // a negative or not-a-number rate emits nothing
    return;
  }
  double whole = std::floor(emitDebt_);
  emitDebt_ -= whole;
  // Held at 0 because maxParticles may have been lowered below the number alive.
  double room = std::max(0, std::min(maxParticles, kMaxParticles) - static_cast<int>(particles_.size()));
  int count = static_cast<int>(std::min(whole, room));  // what finds no room is dropped
  for (int i = 0; i < count; ++i) {
    // Braces fix the order of the three draws as x, y, z, which keeps a seed's result repeatable.
    Vec3 dir{NextUnit() * 2 - 1, NextUnit() * 2 - 1, NextUnit() * 2 - 1};
    if (glm::length(dir) < 1e-3f) dir = {0, 1, 0};
    particles_.push_back({transform().position(), glm::normalize(dir) * startSpeed, 0, startLifetime});
  }
}

void ParticleSystem::OnEnable() {
  // The latch keeps a later re-enable from restarting the effect.
  if (playOnAwake && !awakePlayed_) {
    awakePlayed_ = true;
    Seed();
    playing_ = true;
  }
}

void ParticleSystem::Update() {
  Advance(world().time().deltaTime);
  if (collision || trigger) Collide();
}

void ParticleSystem::Bind(TypeBuilder<ParticleSystem>& t) {
  t.Base<Renderer>()
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("looping", &ParticleSystem::looping)
      .Field("duration", &ParticleSystem::duration)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("seed", &ParticleSystem::seed)
      .Field("collision", &ParticleSystem::collision)
      .Field("collidesWith", &ParticleSystem::collidesWith)
      .Field("trigger", &ParticleSystem::trigger)
      .State("isPlaying", &ParticleSystem::playing_)
      .Op("Play", &ParticleSystem::PlayAll)
      .Op("Stop", &ParticleSystem::StopAll)
      .Op("Clear", &ParticleSystem::ClearAll)
      .Check([](const ParticleSystem& p, CheckContext& ctx) {
        // Written as a negation so that a not-a-number rate is reported too.
        if (!(p.rateOverTime >= 0 && p.rateOverTime <= kMaxRateOverTime))
          ctx.Problem(p, fmt::format("rateOverTime {} lies outside 0 to {} particles a second", p.rateOverTime,
                                     kMaxRateOverTime));
        if (p.maxParticles < 0 || p.maxParticles > kMaxParticles)
          ctx.Problem(p, fmt::format("maxParticles {} lies outside 0 to {}", p.maxParticles, kMaxParticles));
      });
}

}  // namespace gemar
