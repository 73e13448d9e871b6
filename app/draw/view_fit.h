// Where the app's screen goes in a viewport: scaled to fit whole, keeping its
// aspect, centred; the rest of the viewport is border.
#pragma once

namespace gemar {

struct ViewRect {
  int x = 0, y = 0, width = 0, height = 0;
};

ViewRect FitScreen(int screenWidth, int screenHeight, ViewRect viewport);

}  // namespace gemar
