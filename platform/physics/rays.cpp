// Rays: Bullet's ray test over the synced world, filtered by layer, trigger
// flag and removal, every hit collected and ordered nearest first (ties by
// sequence number), one hit per collider.
#include <algorithm>

#include "platform/physics/physics_state.h"

namespace gemar {

int layers::NameToLayer(std::string_view name) {
  static constexpr std::pair<std::string_view, int> kBuiltIn[] = {
      {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
  for (auto& [n, layer] : kBuiltIn)
    if (n == name) return layer;
  return -1;
}

namespace {
// Rays of unbounded length are cut here: Bullet needs an end point.
constexpr float kLongestRay = 1e5f;
}  // namespace

struct Physics::State::RayCollector : btCollisionWorld::RayResultCallback {
  State* state = nullptr;
  int layerMask = 0;
  bool hitTriggers = true;
  float length = 0;
  std::vector<Hit>* hits = nullptr;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == 2) {
      auto* b = static_cast<BodyEntry*>(o->getUserPointer());
      return b && !b->own.empty();
    }
    auto* e = static_cast<ColliderEntry*>(o->getUserPointer());
    return e && Accepts(*e);
  }
  bool Accepts(const ColliderEntry& e) const {
    if (e.removed || (!hitTriggers && e.trigger)) return false;
    int layer = e.collider->gameObject().layer;
    return layer >= 0 && layer < 32 && (layerMask & (1 << layer));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* e = state->EntryOf(r.m_collisionObject, index);
    if (!e || !Accepts(*e)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits->push_back({e, r.m_hitFraction * length, FromBt(n.normalized())});
    return m_closestHitFraction;  // keep looking: every hit is wanted
  }
};

void Physics::State::Cast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers, std::vector<Hit>& hits) {
  hits.clear();
  if (!(maxDistance > 0)) return;
  Vec3 dir = glm::length(ray.direction) > 0 ? glm::normalize(ray.direction) : Vec3(0, 0, 1);
  float length = std::min(maxDistance, kLongestRay);
  SyncAll(0);
  dynamics->updateAabbs();
  RayCollector cb;
  cb.state = this;
  cb.layerMask = layerMask;
  cb.hitTriggers = hitTriggers;
  cb.length = length;
  cb.hits = &hits;
  dynamics->rayTest(ToBt(ray.origin), ToBt(ray.origin + dir * length), cb);
  // A compound shape may report a child twice (once per overlapping leaf); keep the nearest.
  std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.entry->seq < y.entry->seq;
  });
  std::vector<Hit> unique;
  for (const Hit& h : hits)
    if (std::none_of(unique.begin(), unique.end(), [&](const Hit& u) { return u.entry == h.entry; })) unique.push_back(h);
  hits.swap(unique);
  rayOrigin = ray.origin;
  rayDir = dir;
}

RaycastHit Physics::State::ToHit(const Hit& h) const {
  RaycastHit out;
  out.collider = h.entry->collider;
  out.rigidbody = h.entry->bodyHandle.get();
  out.distance = h.distance;
  out.point = rayOrigin + rayDir * h.distance;
  out.normal = h.normal;
  return out;
}

}  // namespace gemar
