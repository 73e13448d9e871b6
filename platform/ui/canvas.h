// The screen-space canvas and its widgets. A canvas covers the app's screen
// (1080 x 1920 canvas units, origin bottom-left, stretched to the real screen).
// Widgets under it place themselves with a RectTransform relative to their
// parent's rectangle; a widget without one fills its parent.
#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/reflect/codec.h"
#include "platform/render/text_anchor.h"
#include "platform/scene/component.h"

namespace gemar {

class Canvas : public Component {
 public:
  static constexpr float kWidth = 1080, kHeight = 1920;
  int sortingOrder = 0;
  static void Bind(TypeBuilder<Canvas>& t);
};

class RectTransform : public Component {
 public:
  Vec4 rect{0, 0, 100, 100};  // x, y, width, height in canvas units, relative to the parent
  // The point the object's local scale scales the rectangle about, as fractions
  // of its width and height from the bottom-left corner (the centre by default).
  Vec2 pivot{0.5f, 0.5f};
  static void Bind(TypeBuilder<RectTransform>& t);
};

// The rectangle of an object under a canvas, in canvas units (x, y, w, h), as
// drawn and hit-tested: an object's local scale (x, y) scales its rectangle
// about its pivot, and its children with it.
Vec4 CanvasRectOf(const GameObject& obj);
// The canvas an object belongs to (itself or its nearest ancestor), or nullptr.
Canvas* CanvasOf(const GameObject& obj);

// Something drawn on the canvas that can also catch the pointer.
class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
  static void Bind(TypeBuilder<Graphic>& t);
};

class Image : public Graphic {
 public:
  std::string sprite;  // texture path under assets/, "" for a plain panel
  // An icon of assets/icons/ by name ("stories"), drawn fitted inside the
  // rectangle over the panel's colour; "" for none.
  std::string icon;
  // Drawn as a rounded rectangle with the style's soft shadow. The images of
  // controls (buttons, switches, sliders, drop-downs) always are.
  bool rounded = false;
  static void Bind(TypeBuilder<Image>& t);
};

class Text : public Graphic {
 public:
  Text() { color = {0, 0, 0, 1}; raycastTarget = false; }
  std::string text;
  int fontSize = 40;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  // The style's font family: "title", "body", or "" for title at the style's
  // title size and above, body below it.
  std::string font;
  // Canvas units kept clear inside the rectangle: left, bottom, right, top
  // (a caption beside a button's icon leaves the icon room).
  Vec4 padding{0, 0, 0, 0};
  static void Bind(TypeBuilder<Text>& t);
};

}  // namespace gemar
