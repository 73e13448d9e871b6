// The app's one look for its controls and text, read from assets/style.yaml:
// palette, corner radius, soft shadow, font families and the pressed and
// disabled looks. Drawing reads it; nothing headless depends on it.
#pragma once

#include <string>

#include "platform/core/math.h"

namespace gemar {

struct UiStyle {
  struct Palette {
    Color outlineDark{0.08f, 0.06f, 0.14f, 0.9f};   // around light text over the camera picture
    Color outlineLight{1, 1, 1, 0.9f};              // around dark text over the camera picture
    Color track{0.86f, 0.84f, 0.92f, 1};            // a slider's empty track and a switch's box by default
  } palette;
  float cornerRadius = 32;  // canvas units; never more than half a control's shorter side
  struct Shadow {
    Vec2 offset{0, -10};  // canvas units (y up: a negative y falls below the control)
    float blur = 22;      // canvas units of soft edge
    Color color{0.05f, 0.02f, 0.12f, 0.35f};
  } shadow;
  struct Fonts {
    std::string title = "Comfortaa Bold";
    std::string body = "Andika";
    std::string fallback = "DejaVu Sans";
    int titleSize = 64;  // a Text this large (or larger) is a title unless it says otherwise
  } fonts;
  struct Pressed {
    float darken = 0.2f;     // fraction of the colour taken away
    float scale = 0.94f;     // drawn size while pressed
    float duration = 0.15f;  // seconds the look fades out over after the release
  } pressed;
  // A control that cannot be used shows this colour in place of its normal one
  // (multiplied with its image's colour): grey and half see-through by default.
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
  float outlineWidth = 3;  // canvas units around text over the camera picture

  // The look of a colour pressed by `amount` (0 … 1, 1 = fully pressed).
  Color Press(Color c, float amount) const;
};

// The asset path of the style, under assets/.
inline constexpr const char* kStyleAsset = "style.yaml";

// Reads a style file. A missing file is no problem (the built-in look, true);
// a malformed one is reported in `error` as "FILE:LINE: what is wrong" and
// leaves the built-in look in `style` (false).
bool LoadStyle(const std::string& path, UiStyle& style, std::string& error);

}  // namespace gemar
