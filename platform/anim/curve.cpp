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
void AnimationCurve::Evaluate(float time, float* out) const {
  const size_t n = times.size();
  if (n == 0) {
    std::fill(out, out + width, 0.0f);
    return;
  }
  auto key = [&](size_t i) { return &values[i * width]; };
  if (n == 1 || time <= times.front()) {
    std::copy(key(0), key(0) + width, out);
    return;
  }
  if (time >= times.back()) {
    std::copy(key(n - 1), key(n - 1) + width, out);
    return;
  }
  size_t i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
  const float t0 = times[i], t1 = times[i + 1], span = t1 - t0;
  const float s = span > 0 ? (time - t0) / span : 1;
  const float* a = key(i);
  const float* b = key(i + 1);
  switch (interpolation) {
    case Interpolation::Step: std::copy(a, a + width, out); return;
    case Interpolation::Linear:
      for (int k = 0; k < width; ++k) out[k] = a[k] + (b[k] - a[k]) * s;
      return;
    case Interpolation::Smooth: {
      const size_t before = i > 0 ? i - 1 : i, after = i + 2 < n ? i + 2 : i + 1;
      const float s2 = s * s, s3 = s2 * s;
      const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
      for (int k = 0; k < width; ++k) {
        float m0 = (b[k] - key(before)[k]) / (t1 - times[before]);
        float m1 = (key(after)[k] - a[k]) / (times[after] - t0);
        out[k] = h00 * a[k] + h10 * span * m0 + h01 * b[k] + h11 * span * m1;
      }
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
