// Colliders as data: shape, centre, trigger flag and enabled flag. Bodies,
// contacts and rays come with the physics module, which reads these.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace gemar {

class Collider : public Component {
 public:
  Vec3 center{0, 0, 0};
  bool isTrigger = false;
  static void Bind(TypeBuilder<Collider>& t);
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  static void Bind(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  static void Bind(TypeBuilder<SphereCollider>& t);
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;  // 0 = x, 1 = y, 2 = z
  static void Bind(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace gemar
