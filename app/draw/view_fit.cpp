/*
 * Scales the screen by the smaller of the width and height ratios, so neither side overflows, then
 * centres it: 100x50 in a 200x200 viewport at 0,0 becomes 200x100 at 0,50.
 */
#include "app/draw/view_fit.h"

#include <algorithm>
#include <cmath>

namespace gemar {

ViewRect FitScreen(int screenWidth, int screenHeight, ViewRect v) {
  if (screenWidth <= 0 || screenHeight <= 0 || v.width <= 0 || v.height <= 0) return {v.x, v.y, 0, 0};
  double scale = std::min(static_cast<double>(v.width) / screenWidth, static_cast<double>(v.height) / screenHeight);
  int w = std::clamp(static_cast<int>(std::lround(screenWidth * scale)), 1, v.width);
  int h = std::clamp(static_cast<int>(std::lround(screenHeight * scale)), 1, v.height);
  return {v.x + (v.width - w) / 2, v.y + (v.height - h) / 2, w, h};
}

}  // namespace gemar
