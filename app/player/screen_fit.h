// Where the app's portrait screen sits in a window: scaled to fit the viewport
// and centred, with bars on the two spare sides (letterboxing), and the mapping
// of window pixels (origin top-left, y down) to app screen pixels (origin
// bottom-left, y up) and back, so that a click lands where the drawer drew.
#pragma once

#include "platform/core/math.h"

namespace gemar {

// A rectangle in window pixels, origin top-left.
struct WindowRect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct ScreenFit {
  WindowRect area;         // where the app screen is drawn inside the window
  float scale = 0;         // window pixels per app screen pixel
  Vec2 screenSize{0, 0};   // the app screen, in its own pixels
};

// Fits a `screen`-sized app screen into `viewport`, keeping its aspect.
ScreenFit FitScreen(WindowRect viewport, Vec2 screen);

struct ScreenPoint {
  Vec2 position{0, 0};  // app screen pixels, origin bottom-left; clamped to the screen
  bool inside = false;  // false on the bars or outside the viewport
};

// A window pixel as an app screen point.
ScreenPoint WindowToScreen(const ScreenFit& fit, Vec2 window);
// An app screen point as a window pixel (scripted input goes this way).
Vec2 ScreenToWindow(const ScreenFit& fit, Vec2 screen);

}  // namespace gemar
