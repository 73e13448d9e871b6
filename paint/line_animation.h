// LineAnimation: on each painted line. While `animate` is on, the line's
// material (main and glow colour) pulses from grey toward `lineColor` and back,
// one cycle every 2π/3 s, staying grey while the sine is negative. UpdateColor
// applies the switch: off restores `lineColor`; switched on, a line that was
// not pulsing saves its material colour as the colour to pulse toward.
#pragma once

#include "platform/render/line_renderer.h"
#include "platform/scene/behaviour.h"

namespace gemar {

// The material colour every painted line glows with.
inline constexpr const char* kGlowColor = "_MKGlowColor";

class LineAnimation : public Behaviour {
 public:
  Color lineColor{1, 1, 1, 1};
  bool animate = false;

  void UpdateColor();
  // The pulse colour at `seconds` since the app started.
  static Color PulseColor(Color toward, double seconds);

  static void Bind(TypeBuilder<LineAnimation>& t);

 protected:
  void Awake() override { pulsing_ = animate; }
  void Start() override;
  void Update() override;

 private:
  LineRenderer* Line();
  Handle<LineRenderer> lineDrawer;
  Color animationColor{0.5f, 0.5f, 0.5f, 1};
  // Whether the pulse was already running when the switch last changed: a line
  // switched on again keeps its own colour instead of saving a pulse colour.
  bool pulsing_ = false;
};

}  // namespace gemar
