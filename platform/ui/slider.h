// A slider: a value between minValue and maxValue, set by pressing or dragging
// on its rectangle (left edge = minValue, right edge = maxValue) through the
// event system, or from code. onValueChanged hears the new value, only when it
// changes. fillRect and handleRect, when set, are laid out to show the value.
// The object needs a Graphic (an Image) to catch the pointer, as a button does.
#pragma once

#include "platform/ui/canvas.h"
#include "platform/ui/value_listeners.h"

namespace gemar {

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  bool interactable = true;
  ValueListeners<float> onValueChanged;
  Handle<RectTransform> fillRect;    // stretched from the left edge to the value
  Handle<RectTransform> handleRect;  // centred on the value, keeping its width
  Color trackColor{0.75f, 0.75f, 0.78f, 1};
  Color fillColor{0.22f, 0.55f, 0.95f, 1};
  Color handleColor{1, 1, 1, 1};

  // Clamped to the range and rounded when wholeNumbers; listeners hear a change.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // Where the value lies in the range, 0 … 1.
  float normalizedValue() const;
  // The value a pointer at this canvas point gives (its x along the rectangle).
  float ValueAt(Vec2 canvasPoint) const;

  void Awake() override;
  static void Bind(TypeBuilder<Slider>& t);

 private:
  float Constrain(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
};

}  // namespace gemar
