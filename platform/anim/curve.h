// Clip curves: keyed values over a clip's time, and the tracks that apply them to a child
// of the animated object (its local pose, whether it is active, its renderer's colours).
// Sampled by the Animator after the frame's state logic; the format is in
// docs/animation-format.md.
#pragma once

#include <string>
#include <vector>

namespace gemar {

class GameObject;

enum class Interpolation { Step, Linear, Smooth };

// Keys of one to four numbers each, at increasing times (seconds into the clip).
struct AnimationCurve {
  Interpolation interpolation = Interpolation::Linear;
  int width = 1;              // numbers per key
  std::vector<float> times;   // increasing
  std::vector<float> values;  // width numbers per key, key after key

  // Writes `width` numbers: the first key's values before it, the last key's after it,
  // and between keys the step, linear or smooth (cubic Hermite) value.
  void Evaluate(float time, float* out) const;
};

enum class TrackProperty { LocalPosition, LocalRotation, LocalScale, Active, Color, Emission };

struct AnimationTrack {
  std::string path;  // a descendant of the animator's object ("Body/Wing"); "" for the object itself
  TrackProperty property = TrackProperty::LocalPosition;
  AnimationCurve curve;
  int line = 0;  // where the track is written in the controller file

  // The numbers a key holds for a property (3 for the pose, 1 for active, 4 for colours).
  static int WidthOf(TrackProperty p);
  // Sets the property on `target` from `value` (WidthOf numbers). A colour track on an
  // object without a renderer does nothing.
  void Apply(GameObject& target, const float* value) const;
};

// The property names a track may name, and their values.
bool TrackPropertyNamed(const std::string& name, TrackProperty& out);
const char* TrackPropertyNames();  // for messages: "localPosition, localRotation, ..."

}  // namespace gemar
