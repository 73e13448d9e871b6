#include "platform/render/visibility.h"

#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/run/world.h"

namespace gemar {

Visibility::Visibility(World& world) : world_(world) {
  world_.AddPhaseHook(Phase::Render, [this] { Run(); });
}

Visibility::Frustum Visibility::FrustumOf(const Camera& camera) {
  Mat4 m = camera.projectionMatrix() * camera.worldToCameraMatrix();
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  // Clip space: -w ≤ x, y ≤ w and 0 ≤ z ≤ w (depth 0…1).
  return {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(2), row(3) - row(2)};
}

bool Visibility::Intersects(const Frustum& f, const Bounds& b) {
  for (const Vec4& p : f) {
    Vec3 n(p);
    // The box corner furthest along the plane's normal: outside when even it is behind.
    float reach = glm::dot(glm::abs(n), b.extents);
    if (glm::dot(n, b.center) + p.w + reach < 0) return false;
  }
  return true;
}

void Visibility::Run() {
  frustums_.clear();
  for (auto& o : world_.objects()) {
    if (!o->live() || !o->activeInHierarchy()) continue;
    for (auto& c : o->components())
      if (auto* cam = dynamic_cast<const Camera*>(c.get()); cam && !c->destroyed() && c->enabled())
        frustums_.push_back(FrustumOf(*cam));
  }
  changed_.clear();
  for (auto& o : world_.objects()) {
    if (!o->live() || o->destroyed()) continue;
    bool active = o->activeInHierarchy();
    for (auto& c : o->components()) {
      auto* r = dynamic_cast<Renderer*>(c.get());
      if (!r || c->destroyed()) continue;
      bool seen = false;
      if (active && c->enabled() && !frustums_.empty()) {
        Bounds b = r->bounds();
        for (const Frustum& f : frustums_)
          if (Intersects(f, b)) {
            seen = true;
            break;
          }
      }
      if (seen == r->visible_) continue;
      r->visible_ = seen;
      changed_.emplace_back(r);
    }
  }
  // Told after the scan: a behaviour may create or destroy objects in the call.
  for (size_t i = 0; i < changed_.size(); ++i) {
    Renderer* r = changed_[i].get();
    if (!r || !r->gameObject().live()) continue;
    bool seen = r->visible_;
    targets_.clear();
    for (auto& c : r->gameObject().components()) targets_.emplace_back(c.get());
    for (auto& h : targets_) {
      Component* c = h.get();
      if (!c || !c->gameObject().live()) continue;
      if (seen) c->OnBecameVisible();
      else c->OnBecameInvisible();
    }
  }
}

}  // namespace gemar
