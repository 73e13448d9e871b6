/*
 * Turns the object's transform and the frustum fields into a world-to-clip matrix, and binds those
 * fields and the material by name.
 */
#include "platform/render/projector.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/reflect/bind.h"

namespace gemar {

Mat4 Projector::viewProjectionMatrix() const {
  // Scale is fixed at 1, so scaling the object does not resize the frustum.
  Mat4 view = glm::inverse(math::TRS(transform().position(), transform().rotation(), Vec3(1)));
  // An orthographicSize of 10 with aspectRatio 2 gives x from -20 to 20, y from -10 to 10.
  Mat4 projection = orthographic
                        ? glm::orthoLH_NO(-orthographicSize * aspectRatio, orthographicSize * aspectRatio,
                                          -orthographicSize, orthographicSize, nearClipPlane, farClipPlane)
                        : glm::perspectiveLH_NO(glm::radians(fieldOfView), aspectRatio, nearClipPlane, farClipPlane);
  return projection * view;
}

void Projector::Bind(TypeBuilder<Projector>& t) {
  t.Field("material", &Projector::material)
      .Field("fieldOfView", &Projector::fieldOfView)
      .Field("aspectRatio", &Projector::aspectRatio)
      .Field("nearClipPlane", &Projector::nearClipPlane)
      .Field("farClipPlane", &Projector::farClipPlane)
      .Field("orthographic", &Projector::orthographic)
      .Field("orthographicSize", &Projector::orthographicSize);
}

}  // namespace gemar
