// The collision and trigger pass of particle effects: after a frame's motion,
// particles are tested against the colliders of the layers in `collidesWith`
// (their world boxes, gathered once per frame for every effect). A particle in
// a solid collider dies; the effect's object and the collider's object hear
// OnParticleCollision once per pair and frame. A particle that enters a trigger
// volume makes the effect's object hear OnParticleTrigger (once per frame).
#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

// The colliders of the current frame, with their boxes and the box around them all.
class ParticleColliders {
 public:
  explicit ParticleColliders(World& world) : world_(world) {}

  struct Entry {
    Bounds bounds;
    Handle<Collider> collider;
    int layer;
    bool isTrigger;
  };

  const std::vector<Entry>& Current() {
    int64_t frame = world_.time().frameCount;
    if (frame == frame_) return entries_;
    frame_ = frame;
    entries_.clear();
    for (Collider* c : world_.FindObjectsOfType<Collider>())
      if (c->enabled()) entries_.push_back({c->bounds(), Handle<Collider>(c), c->gameObject().layer, c->isTrigger});
    return entries_;
  }

 private:
  World& world_;
  int64_t frame_ = -1;
  std::vector<Entry> entries_;
};

bool InLayers(int mask, int layer) { return layer >= 0 && layer < 32 && (static_cast<uint32_t>(mask) >> layer) & 1u; }

// Every component of the object, as it is now: a handler may add or destroy components.
std::vector<Handle<Component>> ComponentsOf(GameObject& obj) {
  std::vector<Handle<Component>> out;
  for (auto& c : obj.components()) out.emplace_back(c.get());
  return out;
}

void Tell(GameObject& obj, GameObject& other) {
  for (auto& c : ComponentsOf(obj))
    if (c && !c->destroyed()) c->OnParticleCollision(other);
}

}  // namespace

void ParticleSystem::Collide() {
  const auto& all = world().System<ParticleColliders>().Current();
  // Only the colliders this effect can meet, and the box around them: an effect
  // with nothing in reach costs one box test per particle.
  std::vector<const ParticleColliders::Entry*> reach;
  Vec3 lo{0, 0, 0}, hi{0, 0, 0};
  for (auto& e : all) {
    if (!e.collider || !InLayers(collidesWith, e.layer) || (e.isTrigger ? !trigger : !collision)) continue;
    if (&e.collider->gameObject() == &gameObject()) continue;
    Vec3 a = e.bounds.center - e.bounds.extents, b = e.bounds.center + e.bounds.extents;
    lo = reach.empty() ? a : glm::min(lo, a);
    hi = reach.empty() ? b : glm::max(hi, b);
    reach.push_back(&e);
  }
  if (reach.empty()) {
    if (trigger)
      for (auto& q : particles_) q.inTrigger = false;
    return;
  }
  auto inReach = [&](const Vec3& p) {
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
  };
  // Most frames nothing is near a collider: one read-only look at the particles.
  if (std::none_of(particles_.begin(), particles_.end(),
                   [&](const Particle& q) { return q.inTrigger || inReach(q.position); }))
    return;
  std::vector<Handle<GameObject>> hit;  // in the order first met, once each
  bool entered = false;
  std::erase_if(particles_, [&](Particle& q) {
    const Vec3& p = q.position;
    bool inTrigger = false;
    bool dies = false;
    if (inReach(p)) {
      for (auto* e : reach) {
        if (!e->bounds.Contains(p)) continue;
        if (e->isTrigger) {
          inTrigger = true;
          continue;
        }
        dies = true;
        Handle<GameObject> other(&e->collider->gameObject());
        if (std::find(hit.begin(), hit.end(), other) == hit.end()) hit.push_back(other);
        break;
      }
    }
    entered |= inTrigger && !q.inTrigger;
    q.inTrigger = inTrigger;
    return dies;
  });
  Handle<GameObject> self(&gameObject());
  for (auto& other : hit) {
    if (!self || !other) break;
    GameObject& me = *self;
    Tell(me, *other);
    if (other && self) Tell(*other, me);
  }
  if (entered && self)
    for (auto& c : ComponentsOf(*self))
      if (c && !c->destroyed()) c->OnParticleTrigger();
}

}  // namespace gemar
