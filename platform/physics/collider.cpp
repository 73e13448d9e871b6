#include "platform/physics/collider.h"

#include "platform/reflect/bind.h"

namespace gemar {

void Collider::Bind(TypeBuilder<Collider>& t) { t.Field("center", &Collider::center).Field("isTrigger", &Collider::isTrigger); }
void BoxCollider::Bind(TypeBuilder<BoxCollider>& t) { t.Base<Collider>().Field("size", &BoxCollider::size); }
void SphereCollider::Bind(TypeBuilder<SphereCollider>& t) { t.Base<Collider>().Field("radius", &SphereCollider::radius); }
void CapsuleCollider::Bind(TypeBuilder<CapsuleCollider>& t) {
  t.Base<Collider>()
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

}  // namespace gemar
