/*
 * Keeps the parent and child links of transforms in step and converts between local and world
 * pose. Only the local position, rotation and scale are stored; each world query walks up the
 * parent chain, and each world setter converts back through the parent. SetParent and Detach edit
 * both ends of a link and raise parentChanges_, which tells holders of cached walks that the
 * hierarchy moved.
 */
#include "platform/scene/transform.h"

#include <algorithm>

#include "platform/scene/game_object.h"

namespace gemar {

Transform* Transform::GetChild(int i) const {
  return i >= 0 && i < childCount() ? children_[static_cast<size_t>(i)] : nullptr;
}

// Takes one path part per level and commits to the first living child of that name, without
// backtracking: if two children are called "Panel" and only the second holds "Button",
// "Panel/Button" gives nullptr. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (auto* c : at->children_)
      if (c->owner_.name == part && c->owner_.alive()) {
        next = c;
        break;
      }
    at = next;
  }
  return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::Detach() {
  if (!parent_) return;
  std::erase(parent_->children_, this);
  parent_ = nullptr;
  ++parentChanges_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || (parent && parent->IsChildOf(*this))) return;  // no cycles
  // The world pose depends on the old parent, so it is read before Detach.
  Vec3 p = position();
  Quat r = rotation();
  Vec3 s = lossyScale();
  Detach();
  parent_ = parent;
  ++parentChanges_;
  if (parent) parent->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(p);
    SetRotation(r);
    Vec3 ps = parent ? parent->lossyScale() : Vec3(1);
    // Divides out the new parent's scale: world scale 2 under a parent of scale 4 gives local 0.5.
    // An axis where the parent's scale is 0 takes the world value undivided.
    localScale = {ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z};
  }
  owner_.RefreshActive();
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

Mat4 Transform::localToWorldMatrix() const {
  Mat4 local = math::TRS(localPosition, localRotation, localScale);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// Needs a nonzero scale on every axis along the chain, as a flattened matrix has no inverse.
Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// The parent's scale counts too: local (1,0,0) under an unrotated parent at (10,0,0) with scale 2
// is world (12,0,0).
Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vec3 world) { localPosition = parent_ ? parent_->InverseTransformPoint(world) : world; }

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::SetRotation(Quat world) {
  localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : glm::normalize(world);
}

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale : localScale; }

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1)); }
Vec3 Transform::InverseTransformPoint(Vec3 world) const { return Vec3(worldToLocalMatrix() * Vec4(world, 1)); }
// Directions are only rotated, so position and scale leave their length alone.
Vec3 Transform::TransformDirection(Vec3 local) const { return rotation() * local; }
Vec3 Transform::InverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

void Transform::LookAt(Vec3 worldPoint, Vec3 up) {
  Vec3 dir = worldPoint - position();
  if (glm::length(dir) < math::kEpsilon) return;
  SetRotation(math::LookRotation(dir, up));
}

void Transform::Rotate(Vec3 degrees, bool worldSpace) {
  // Multiplying on the left turns about world axes, on the right about the object's own axes.
  Quat q = math::Euler(degrees);
  if (worldSpace) SetRotation(q * rotation());
  else localRotation = glm::normalize(localRotation * q);
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  if (glm::length(axis) < math::kEpsilon) return;
  Quat q = math::AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(glm::normalize(q * rotation()));
}

void Transform::SetUp(Vec3 newUp) { SetRotation(math::FromToRotation(up(), newUp) * rotation()); }

void Transform::Translate(Vec3 delta, bool worldSpace) {
  // A local delta is turned but not scaled, so its length is in world units in both modes.
  if (worldSpace) SetPosition(position() + delta);
  else SetPosition(position() + TransformDirection(delta));
}

}  // namespace gemar
