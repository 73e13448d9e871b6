/*
 * Keeps a number within a range and lays out a fill bar and a handle to show it. Both setters run
 * through Set, which constrains the number, stores it, lays out the parts and then tells the
 * listeners. Positions are fractions of the object's canvas rectangle, whose z and w serve as
 * width and height.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/reflect/bind.h"

namespace gemar {

float Slider::Constrain(float v) const {
  // A reversed range such as minValue 10, maxValue 0 is allowed, but std::clamp needs its bounds
  // in order.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

float Slider::ValueAt(Vec2 p) const {
  Vec4 r = CanvasRectOf(gameObject());
  float t = r.z > 0 ? std::clamp((p.x - r.x) / r.z, 0.0f, 1.0f) : 0.0f;
  return minValue + (maxValue - minValue) * t;
}

void Slider::Set(float v, bool notify) {
  v = Constrain(v);
  bool changed = v != value;
  // Stored and laid out before the listeners run, so a listener that reads the slider finds the
  // new state.
  value = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Awake() {
  // A value from the scene outside the range or between whole numbers is brought into it quietly.
  value = Constrain(value);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  Vec4 r = CanvasRectOf(gameObject());
  float t = normalizedValue();
  if (RectTransform* fill = fillRect.get()) fill->rect = {0, 0, r.z * t, r.w};
  if (RectTransform* handle = handleRect.get()) {
    float w = handle->rect.z;
    // Centres the handle: on a 200 wide track at t 0.25, a 20 wide handle starts at 50 - 10 = 40.
    handle->rect = {r.z * t - w / 2, 0, w, r.w};
  }
}

void Slider::Bind(TypeBuilder<Slider>& t) {
  t.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value)
      .Field("interactable", &Slider::interactable)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("trackColor", &Slider::trackColor)
      .Field("fillColor", &Slider::fillColor)
      .Field("handleColor", &Slider::handleColor)
      .Op("SetValue", &Slider::SetValue)
      .Op("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

}  // namespace gemar
