/*
 * Binds the 3D text's fields by name; cloning a component copies its bound fields, so an unbound
 * one would keep its default.
 */
#include "platform/render/text_mesh.h"

#include "platform/reflect/bind.h"

namespace gemar {

void TextMesh::Bind(TypeBuilder<TextMesh>& t) {
  t.Field("text", &TextMesh::text)
      .Field("fontSize", &TextMesh::fontSize)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("color", &TextMesh::color)
      .Field("anchor", &TextMesh::anchor);
}

}  // namespace gemar
