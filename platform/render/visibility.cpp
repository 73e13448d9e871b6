#include "platform/render/visibility.h"

#include <algorithm>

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

void Visibility::Add(Renderer& r) {
  if (r.visibilitySlot_ >= 0) return;
  r.visibilitySlot_ = static_cast<int>(renderers_.size());
  renderers_.push_back(&r);
  if (r.visible_) ++seen_;
}

void Visibility::Remove(Renderer& r) {
  int slot = r.visibilitySlot_;
  if (slot < 0) return;
  renderers_[slot] = renderers_.back();
  renderers_[slot]->visibilitySlot_ = slot;
  renderers_.pop_back();
  r.visibilitySlot_ = -1;
  if (r.visible_) --seen_;
}

void Visibility::Add(Camera& c) {
  if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
}
void Visibility::Remove(Camera& c) { std::erase(cameras_, &c); }

void Visibility::Run() {
  frustums_.clear();
  for (Camera* cam : cameras_) {
    const GameObject& o = cam->gameObject();
    if (o.live() && o.activeInHierarchy() && !cam->destroyed() && cam->enabled()) frustums_.push_back(FrustumOf(*cam));
  }
  changed_.clear();
  // With no camera to see by, only renderers that were seen can change.
  if (frustums_.empty() && seen_ == 0) return;
  for (Renderer* r : renderers_) {
    const GameObject& o = r->gameObject();
    if (!o.live() || o.destroyed() || r->destroyed()) continue;
    bool seen = false;
    if (o.activeInHierarchy() && r->enabled() && !frustums_.empty()) {
      // A root object's matrix is its own pose: computed here, not kept (only
      // parents are shared between renderers).
      const Transform& t = r->transform();
      Bounds b = t.parent() ? r->bounds(WorldOf(t)) : r->bounds(math::TRS(t.localPosition, t.localRotation, t.localScale));
      for (const Frustum& f : frustums_)
        if (Intersects(f, b)) {
          seen = true;
          break;
        }
    }
    if (seen == r->visible_) continue;
    r->visible_ = seen;
    seen_ += seen ? 1 : -1;
    changed_.emplace_back(r);
  }
  worlds_.clear();
  if (changed_.size() > 1) SortChanged();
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

const Mat4& Visibility::WorldOf(const Transform& t) {
  auto [it, fresh] = worlds_.try_emplace(&t);
  Mat4* world = &it->second;  // stays put while the parents go in
  if (fresh) {
    Mat4 local = math::TRS(t.localPosition, t.localRotation, t.localScale);
    *world = t.parent() ? WorldOf(*t.parent()) * local : local;
  }
  return *world;
}

void Visibility::SortChanged() {
  // Rare (a scene load, a burst of spawns): one walk over the scene, marking first.
  for (auto& h : changed_) h->pendingNotice_ = true;
  changed_.clear();
  for (auto& o : world_.objects())
    for (auto& c : o->components())
      if (auto* r = dynamic_cast<Renderer*>(c.get()); r && r->pendingNotice_) {
        r->pendingNotice_ = false;
        changed_.emplace_back(r);
      }
}

}  // namespace gemar
