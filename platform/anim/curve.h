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
  // For smooth curves, per segment between key i and i + 1: the automatic tangent at
  // each end (width numbers at key i, then width at key i + 1), filled by Prepare so
  // that sampling divides once. Empty: Evaluate works them out as it goes.
  std::vector<float> tangents;

  // Where a time falls among the keys, and the weights of the two keys around it. Tracks
  // whose keys lie at the same times with the same interpolation share one.
  struct Point {
    int segment = 0;  // key i of the segment from key i to i + 1 (kept between samples)
    int hold = -1;    // the key whose values hold outside the keys, or -1 between keys
    float s = 0, h00 = 0, w0 = 0, h01 = 0, w1 = 0;
  };

  // Works out the tangents once the keys are in (the controller loader calls it).
  void Prepare();
  // Writes `width` numbers: the first key's values before it, the last key's after it,
  // and between keys the step, linear or smooth (cubic Hermite) value.
  void Evaluate(float time, float* out) const;
  // The two halves of Evaluate. Locate starts the search for the segment from
  // `point.segment`, the one the previous sample fell in: time mostly moves forward by
  // less than a segment, so the segment is found without a search.
  void Locate(float time, Point& point) const;
  void Blend(const Point& point, float* out) const;
  // Whether `other` has keys at the same times, interpolated the same way (so one
  // Locate serves both).
  bool SharesPointsWith(const AnimationCurve& other) const {
    return interpolation == other.interpolation && times == other.times;
  }

 private:
  int SegmentAt(float time, int hint) const;
};

enum class TrackProperty { LocalPosition, LocalRotation, LocalScale, Active, Color, Emission };

struct AnimationTrack {
  std::string path;  // a descendant of the animator's object ("Body/Wing"); "" for the object itself
  TrackProperty property = TrackProperty::LocalPosition;
  AnimationCurve curve;
  int line = 0;  // where the track is written in the controller file
  int point = 0; // which of its clip's curve points it reads (see GroupTracks)
  int slot = 0;  // where its values lie among its clip's when the clip is sampled (see GroupTracks)

  // The numbers a key holds for a property (3 for the pose, 1 for active, 4 for colours).
  static int WidthOf(TrackProperty p);
};

// The tracks of a clip that read one curve point (keys at the same times, the same
// interpolation), laid out to be sampled together: one located time serves them all, and
// their keys and tangents lie side by side, four numbers each (the unused ones 0), so
// every track blends with the same few four-wide operations whatever its width.
struct TrackGroup {
  int leader = 0;            // the track whose curve locates the point
  std::vector<int> tracks;   // the tracks reading the point, in clip order
  // Per key, each track's values (for held values, step and linear curves), track after track.
  std::vector<float> keys;
  // For smooth curves, per segment, each track's values at the segment's ends and the
  // tangents there: start, start tangent, end, end tangent.
  std::vector<float> segments;
};

// Groups the tracks of a clip by curve point (setting each track's `point` and `slot`), so
// a clip keyed as a whole locates its time once per sample. The tracks hold keys as the
// controller loader reads them (width numbers per key); their curves get prepared.
std::vector<TrackGroup> GroupTracks(std::vector<AnimationTrack>& tracks);

struct AnimationClip;

// Samples every track of `clip` at `time` (seconds into the clip) onto `targets` (one per
// track; a null one is skipped), locating the clip's curve points in `points` (one per
// group, kept between samples). Every value is worked out first, group by group, into a
// small dense buffer (exactly what each curve's Blend gives), then one pass writes them to
// the targets in track order, so the arithmetic runs unbroken by the targets' memory. A
// colour track on an object without a renderer does nothing.
void SampleTracks(const AnimationClip& clip, float time, AnimationCurve::Point* points, GameObject* const* targets);

// The property names a track may name, and their values.
bool TrackPropertyNamed(const std::string& name, TrackProperty& out);
const char* TrackPropertyNames();  // for messages: "localPosition, localRotation, ..."

}  // namespace gemar
