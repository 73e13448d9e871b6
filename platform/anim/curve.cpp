#include "platform/anim/curve.h"

#include <algorithm>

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

}  // namespace

void AnimationCurve::Prepare() {
  tangents.clear();
  const size_t n = times.size();
  if (interpolation != Interpolation::Smooth || n < 2) return;
  for (size_t i = 0; i + 1 < n; ++i) {
    const size_t before = i > 0 ? i - 1 : i, after = i + 2 < n ? i + 2 : i + 1;
    for (int k = 0; k < width; ++k) tangents.push_back(TangentAt(*this, before, i + 1, k));
    for (int k = 0; k < width; ++k) tangents.push_back(TangentAt(*this, i, after, k));
  }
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

void AnimationCurve::Blend(const Point& p, float* out) const {
  if (times.empty()) {
    std::fill(out, out + width, 0.0f);
    return;
  }
  if (p.hold >= 0) {
    std::copy(&values[p.hold * width], &values[p.hold * width] + width, out);
    return;
  }
  const size_t i = static_cast<size_t>(p.segment), n = times.size();
  const float* a = &values[i * width];
  const float* b = a + width;
  switch (interpolation) {
    case Interpolation::Step: std::copy(a, a + width, out); return;
    case Interpolation::Linear:
      for (int k = 0; k < width; ++k) out[k] = a[k] + (b[k] - a[k]) * p.s;
      return;
    case Interpolation::Smooth: {
      if (!tangents.empty()) {
        const float* m0 = &tangents[i * 2 * width];
        const float* m1 = m0 + width;
        for (int k = 0; k < width; ++k) out[k] = p.h00 * a[k] + p.w0 * m0[k] + p.h01 * b[k] + p.w1 * m1[k];
        return;
      }
      const size_t before = i > 0 ? i - 1 : i, after = i + 2 < n ? i + 2 : i + 1;
      for (int k = 0; k < width; ++k)
        out[k] = p.h00 * a[k] + p.w0 * TangentAt(*this, before, i + 1, k) + p.h01 * b[k] +
                 p.w1 * TangentAt(*this, i, after, k);
      return;
    }
  }
}

int AnimationTrack::WidthOf(TrackProperty p) {
  switch (p) {
    case TrackProperty::Active: return 1;
    case TrackProperty::Color:
    case TrackProperty::Emission: return 4;
    default: return 3;
  }
}

void AnimationTrack::Apply(GameObject& target, const float* v) const {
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
