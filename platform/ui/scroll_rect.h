// A scroll view: its rectangle is a window onto its `content` (a child
// RectTransform, usually taller than the window). The content is drawn and hit
// only inside the window; its top edge sits at the window's top, scrolled down
// by `scroll`, which a drag on the window changes within bounds (never past
// the content's top or bottom). A resized content keeps its top edge where it
// was. The object needs a Graphic (an Image) to catch the pointer.
#pragma once

#include "platform/ui/canvas.h"

namespace gemar {

class ScrollRect : public Component {
 public:
  Handle<RectTransform> content;
  float scroll = 0;  // canvas units the content is moved up from its top position

  // Moves the content up (positive) or down by a drag of `canvasDy`, within bounds.
  void ScrollBy(float canvasDy);
  // How far the content can scroll: its height beyond the window's, or 0.
  float maxScroll() const;
  // Places the content for the current scroll (kept within bounds).
  void Layout();

  void LateUpdate() override { Layout(); }
  static void Bind(TypeBuilder<ScrollRect>& t);
};

// Whether a canvas point lies outside every scroll window an object sits in
// (so it is neither drawn nor hit there).
bool ClippedByScrollRect(const GameObject& obj, Vec2 canvasPoint);

}  // namespace gemar
