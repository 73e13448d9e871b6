// Placement of an object: parent and children, local pose, and world queries.
// World pose is computed from the parent chain on demand, so a moved parent moves
// its children with no bookkeeping.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace gemar {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  // A descendant by path ("Panel/Button"), or nullptr.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;  // true for itself too
  Transform& root();

  // Re-parent; with worldPositionStays the world pose is kept, otherwise the local pose.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int GetSiblingIndex() const;

  Vec3 localPosition{0, 0, 0};
  Quat localRotation = math::Identity();
  Vec3 localScale{1, 1, 1};

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 localEulerAngles() const { return math::ToEuler(localRotation); }
  void SetLocalEulerAngles(Vec3 degrees) { localRotation = math::Euler(degrees); }
  Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(math::Euler(degrees)); }
  Vec3 lossyScale() const;

  Vec3 forward() const { return math::ForwardOf(rotation()); }
  Vec3 up() const { return math::UpOf(rotation()); }
  Vec3 right() const { return math::RightOf(rotation()); }

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const;
  Vec3 InverseTransformDirection(Vec3 world) const;

  // Turns the forward axis toward a world point (up as close to `up` as possible).
  void LookAt(Vec3 worldPoint, Vec3 up = math::Up());
  // Rotates by Euler degrees, about local axes (default) or world axes.
  void Rotate(Vec3 degrees, bool worldSpace = false);
  void Translate(Vec3 delta, bool worldSpace = false);
  // Turns position and rotation by `degrees` about the world axis `axis`
  // through the world point `point`.
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  // Sets the world up direction: the shortest turn taking the current up onto `newUp`.
  void SetUp(Vec3 newUp);

  // Counts every change of any transform's parent, in every world: what caches a
  // walk up the hierarchy (a collider's body) compares to know it still holds.
  static uint64_t ParentChanges() { return parentChanges_; }

 private:
  inline static uint64_t parentChanges_ = 0;
  friend class GameObject;
  friend class World;
  void Detach();
  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace gemar
