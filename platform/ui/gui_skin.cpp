/*
 * Builds the starting styles and keeps one skin, created on the first Default() call; ResetDefault
 * assigns over it in place, so references to it stay valid.
 */
#include "platform/ui/gui_skin.h"

namespace gemar {

GuiSkin GuiSkin::Initial() {
  GuiSkin s;
  s.label.alignment = TextAnchor::UpperLeft;
  s.label.wordWrap = true;
  s.button.alignment = TextAnchor::MiddleCenter;
  s.button.background = {0.28f, 0.29f, 0.33f, 0.95f};
  s.button.textColor = {0.95f, 0.95f, 0.95f, 1};
  s.window.alignment = TextAnchor::UpperCenter;
  s.window.background = {0.12f, 0.13f, 0.16f, 0.96f};
  s.window.textColor = {1, 1, 1, 1};
  return s;
}

GuiSkin& GuiSkin::Default() {
  static GuiSkin skin = Initial();
  return skin;
}

void GuiSkin::ResetDefault() { Default() = Initial(); }

}  // namespace gemar
