/*
 * Computes the letterbox placement once, then maps points through it in either direction.
 */
#include "app/player/screen_fit.h"

#include <algorithm>

namespace gemar {

ScreenFit FitScreen(WindowRect viewport, Vec2 screen) {
  ScreenFit fit;
  fit.screenSize = screen;
  if (screen.x <= 0 || screen.y <= 0 || viewport.width <= 0 || viewport.height <= 0) {
    fit.area = {viewport.x, viewport.y, 0, 0};
    return fit;
  }
  // The smaller ratio fits both sides: a 1080x1920 screen in a 1000x960 viewport gets scale 0.5,
  // area 540x960 and a left bar of 230.
  fit.scale = std::min(viewport.width / screen.x, viewport.height / screen.y);
  float w = screen.x * fit.scale, h = screen.y * fit.scale;
  fit.area = {viewport.x + (viewport.width - w) / 2, viewport.y + (viewport.height - h) / 2, w, h};
  return fit;
}

ScreenPoint WindowToScreen(const ScreenFit& fit, Vec2 window) {
  ScreenPoint p;
  // An empty fit keeps scale 0: this return avoids dividing by it and reports a point not inside.
  if (fit.scale <= 0) return p;
  float sx = (window.x - fit.area.x) / fit.scale;
  float sy = fit.screenSize.y - (window.y - fit.area.y) / fit.scale;
  p.inside = sx >= 0 && sx <= fit.screenSize.x && sy >= 0 && sy <= fit.screenSize.y;
  p.position = {std::clamp(sx, 0.0f, fit.screenSize.x), std::clamp(sy, 0.0f, fit.screenSize.y)};
  return p;
}

Vec2 ScreenToWindow(const ScreenFit& fit, Vec2 screen) {
  return {fit.area.x + screen.x * fit.scale, fit.area.y + (fit.screenSize.y - screen.y) * fit.scale};
}

}  // namespace gemar
