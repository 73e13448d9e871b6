// 3D text: a text drawn in its object's local x-y plane (reading along +x),
// placed about the object's origin by its anchor. One em is
// fontSize × characterSize / 10 world units before the object's scale.
#pragma once

#include <string>

#include "platform/render/text_anchor.h"
#include "platform/scene/component.h"

namespace gemar {

class TextMesh : public Component {
 public:
  std::string text;
  int fontSize = 13;
  float characterSize = 1;
  Color color{1, 1, 1, 1};
  TextAnchor anchor = TextAnchor::UpperLeft;

  float emSize() const { return static_cast<float>(fontSize) * characterSize / 10; }
  static void Bind(TypeBuilder<TextMesh>& t);
};

}  // namespace gemar
