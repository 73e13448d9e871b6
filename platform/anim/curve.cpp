#include "platform/anim/curve.h"

#include <algorithm>

#include "platform/anim/animator_controller.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"

namespace gemar {

namespace {

constexpr std::pair<TrackProperty, const char*> kProperties[] = {
    {TrackProperty::LocalPosition, "localPosition"}, {TrackProperty::LocalRotation, "localRotation"},
    {TrackProperty::LocalScale, "localScale"},       {TrackProperty::Active, "active"},
    {TrackProperty::Color, "color"},                 {TrackProperty::Emission, "emission"}};

}  // namespace

// Automatic tangents: the slope through the neighbouring keys (one-sided at the ends),
// so a smooth curve passes every key without overshooting a straight run.
namespace {

float TangentAt(const AnimationCurve& c, size_t before, size_t after, int k) {
  return (c.values[after * c.width + k] - c.values[before * c.width + k]) / (c.times[after] - c.times[before]);
}

// `width` numbers at a time, each padded to four with zeros.
std::vector<float> FourWide(const std::vector<float>& numbers, int width) {
  std::vector<float> out;
  for (size_t i = 0; i + width <= numbers.size(); i += width) {
    for (int k = 0; k < 4; ++k) out.push_back(k < width ? numbers[i + k] : 0.0f);
  }
  return out;
}

}  // namespace

void AnimationCurve::Prepare() {
  tangents.clear();
  values4.clear();
  tangents4.clear();
  const size_t n = times.size();
  if (width < 1 || width > 4 || values.size() != n * width) return;
  values4 = FourWide(values, width);
  if (interpolation != Interpolation::Smooth || n < 2) return;
  for (size_t i = 0; i + 1 < n; ++i) {
    const size_t before = i > 0 ? i - 1 : i, after = i + 2 < n ? i + 2 : i + 1;
    for (int k = 0; k < width; ++k) tangents.push_back(TangentAt(*this, before, i + 1, k));
    for (int k = 0; k < width; ++k) tangents.push_back(TangentAt(*this, i, after, k));
  }
  tangents4 = FourWide(tangents, width);
}

void AnimationCurve::Evaluate(float time, float* out) const {
  Point point;
  Locate(time, point);
  Blend(point, out);
}

// The segment i with times[i] <= time < times[i + 1] (the caller has handled times
// outside the keys): the hint or one of the next two, else a binary search.
int AnimationCurve::SegmentAt(float time, int hint) const {
  const int last = static_cast<int>(times.size()) - 2;
  int i = std::clamp(hint, 0, last);
  if (times[i] <= time) {
    for (int step = 0; step < 3 && i <= last; ++step, ++i)
      if (time < times[i + 1]) return i;
  }
  return static_cast<int>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
}

void AnimationCurve::Locate(float time, Point& p) const {
  const size_t n = times.size();
  if (n <= 1 || time <= times.front()) {
    p.hold = 0;
    return;
  }
  if (time >= times.back()) {
    p.hold = static_cast<int>(n) - 1;
    return;
  }
  p.hold = -1;
  p.segment = SegmentAt(time, p.segment);
  const float t0 = times[p.segment], span = times[p.segment + 1] - t0;
  p.s = span > 0 ? (time - t0) / span : 1;
  if (interpolation != Interpolation::Smooth) return;
  const float s = p.s, s2 = s * s, s3 = s2 * s;
  p.h00 = 2 * s3 - 3 * s2 + 1;
  p.h01 = -2 * s3 + 3 * s2;
  p.w0 = (s3 - 2 * s2 + s) * span;
  p.w1 = (s3 - s2) * span;
}

namespace {

// The blend of one curve with its width fixed, so the compiler keeps the numbers in
// registers instead of looping over an unknown count that might overlap `out`.
template <int W>
void BlendWidth(const AnimationCurve& c, const AnimationCurve::Point& p, float* out) {
  if (c.times.empty()) {
    std::fill(out, out + W, 0.0f);
    return;
  }
  if (p.hold >= 0) {
    std::copy_n(&c.values[p.hold * W], W, out);
    return;
  }
  const size_t i = static_cast<size_t>(p.segment), n = c.times.size();
  const float* a = &c.values[i * W];
  const float* b = a + W;
  float v[W];
  switch (c.interpolation) {
    case Interpolation::Step: std::copy_n(a, W, v); break;
    case Interpolation::Linear:
      for (int k = 0; k < W; ++k) v[k] = a[k] + (b[k] - a[k]) * p.s;
      break;
    case Interpolation::Smooth:
      if (!c.tangents.empty()) {
        const float* m0 = &c.tangents[i * 2 * W];
        const float* m1 = m0 + W;
        for (int k = 0; k < W; ++k) v[k] = p.h00 * a[k] + p.w0 * m0[k] + p.h01 * b[k] + p.w1 * m1[k];
      } else {
        const size_t before = i > 0 ? i - 1 : i, after = i + 2 < n ? i + 2 : i + 1;
        for (int k = 0; k < W; ++k)
          v[k] = p.h00 * a[k] + p.w0 * TangentAt(c, before, i + 1, k) + p.h01 * b[k] + p.w1 * TangentAt(c, i, after, k);
      }
      break;
  }
  std::copy_n(v, W, out);
}

void BlendAnyWidth(const AnimationCurve& c, const AnimationCurve::Point& p, float* out) {
  switch (c.width) {
    case 1: BlendWidth<1>(c, p, out); return;
    case 2: BlendWidth<2>(c, p, out); return;
    case 3: BlendWidth<3>(c, p, out); return;
    default: BlendWidth<4>(c, p, out); return;
  }
}

}  // namespace

void AnimationCurve::Blend(const Point& p, float* out) const { BlendAnyWidth(*this, p, out); }

namespace {

// Blend on the prepared four-wide keys, writing four numbers (the same expressions as
// BlendWidth, lane by lane, so the numbers in use are the same); a curve that was not
// prepared goes the long way.
void BlendFourWide(const AnimationCurve& c, const AnimationCurve::Point& p, float* out) {
  if (c.values4.empty()) {
    BlendAnyWidth(c, p, out);
    return;
  }
  const bool between = p.hold < 0;
  const float* a = &c.values4[static_cast<size_t>(between ? p.segment : p.hold) * 4];
  float v[4];
  if (!between || c.interpolation == Interpolation::Step) {
    for (int k = 0; k < 4; ++k) v[k] = a[k];
  } else if (c.interpolation == Interpolation::Linear) {
    const float* b = a + 4;
    for (int k = 0; k < 4; ++k) v[k] = a[k] + (b[k] - a[k]) * p.s;
  } else {
    const float* b = a + 4;
    const float* m0 = &c.tangents4[static_cast<size_t>(p.segment) * 8];
    const float* m1 = m0 + 4;
    for (int k = 0; k < 4; ++k) v[k] = p.h00 * a[k] + p.w0 * m0[k] + p.h01 * b[k] + p.w1 * m1[k];
  }
  for (int k = 0; k < 4; ++k) out[k] = v[k];
}

}  // namespace

int AnimationTrack::WidthOf(TrackProperty p) {
  switch (p) {
    case TrackProperty::Active: return 1;
    case TrackProperty::Color:
    case TrackProperty::Emission: return 4;
    default: return 3;
  }
}

namespace {

void ApplyProperty(TrackProperty property, GameObject& target, const float* v) {
  Transform& t = target.transform();
  switch (property) {
    case TrackProperty::LocalPosition: t.localPosition = {v[0], v[1], v[2]}; return;
    case TrackProperty::LocalRotation: t.SetLocalEulerAngles({v[0], v[1], v[2]}); return;
    case TrackProperty::LocalScale: t.localScale = {v[0], v[1], v[2]}; return;
    case TrackProperty::Active:
      if (target.activeSelf() != (v[0] >= 0.5f)) target.SetActive(v[0] >= 0.5f);
      return;
    case TrackProperty::Color:
    case TrackProperty::Emission:
      if (auto* r = target.GetComponent<Renderer>())
        (property == TrackProperty::Color ? r->material.color : r->material.emission) = {v[0], v[1], v[2], v[3]};
      return;
  }
}

}  // namespace

void AnimationTrack::Apply(GameObject& target, const float* v) const { ApplyProperty(property, target, v); }

void SampleTracks(const AnimationClip& clip, float time, AnimationCurve::Point* points, GameObject* const* targets) {
  const std::vector<AnimationTrack>& tracks = clip.tracks;
  for (size_t p = 0; p < clip.pointTracks.size(); ++p) tracks[clip.pointTracks[p]].curve.Locate(time, points[p]);
  // Every value of a chunk of tracks first, then every write: the buffer stays small.
  constexpr size_t kChunk = 16;
  float values[kChunk][4];
  for (size_t first = 0; first < tracks.size(); first += kChunk) {
    const size_t count = std::min(kChunk, tracks.size() - first);
    const AnimationTrack* track = &tracks[first];
    for (size_t t = 0; t < count; ++t) BlendFourWide(track[t].curve, points[track[t].point], values[t]);
    for (size_t t = 0; t < count; ++t)
      if (GameObject* target = targets[first + t]) ApplyProperty(track[t].property, *target, values[t]);
  }
}

std::vector<int> SharePoints(std::vector<AnimationTrack>& tracks) {
  std::vector<int> leaders;
  for (size_t i = 0; i < tracks.size(); ++i) {
    auto same = std::find_if(leaders.begin(), leaders.end(),
                             [&](int l) { return tracks[l].curve.SharesPointsWith(tracks[i].curve); });
    tracks[i].point = static_cast<int>(same - leaders.begin());
    if (same == leaders.end()) leaders.push_back(static_cast<int>(i));
  }
  return leaders;
}

bool TrackPropertyNamed(const std::string& name, TrackProperty& out) {
  for (auto& [p, n] : kProperties)
    if (name == n) {
      out = p;
      return true;
    }
  return false;
}

const char* TrackPropertyNames() { return "localPosition, localRotation, localScale, active, color, emission"; }

}  // namespace gemar
