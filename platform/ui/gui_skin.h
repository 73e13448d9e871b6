// The look of the immediate-mode pass: a GuiStyle per kind of control (font
// size, text colour, alignment, background) and the skin that groups them.
// The default skin is one for the whole app: a change to its styles stays for
// everything drawn afterwards. Copy a style to change it for one control only:
//   GuiStyle big = GuiSkin::Default().button;  big.fontSize = 42;
#pragma once

#include "platform/core/math.h"
#include "platform/ui/canvas.h"

namespace gemar {

struct GuiStyle {
  // The size a style with fontSize 0 draws at: the skin font's own size.
  static constexpr int kDefaultFontSize = 32;
  int fontSize = 0;  // pixels; 0 = the font's own size
  Color textColor{0.9f, 0.9f, 0.9f, 1};
  Color background{0, 0, 0, 0};  // alpha 0: no background
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  float padding = 8;             // pixels between the rectangle's edge and the text

  int EffectiveFontSize() const { return fontSize > 0 ? fontSize : kDefaultFontSize; }
};

class GuiSkin {
 public:
  GuiStyle label;
  GuiStyle button;
  GuiStyle window;

  // The app-wide default skin.
  static GuiSkin& Default();
  // Puts the default skin back to its initial looks (between tests; the app never does).
  static void ResetDefault();
  // The initial looks: light text, grey buttons, dark windows.
  static GuiSkin Initial();
};

}  // namespace gemar
