/*
 * Evaluates keyed curves at a time and writes the results to game objects' poses, active flags and
 * renderer colours. GroupTracks has to run first: it prepares the curves, gathers tracks with
 * equal times and interpolation, and fixes the buffer layout. SampleTracks depends on that layout
 * as it locates one point per group, blends the group's rows and then writes to the targets.
 * Evaluate is the route for a single curve, through Locate and Blend. Blend and BlendGroup hold
 * the same formulas twice, so a change to one belongs in the other too.
 */
#include "platform/anim/curve.h"

#include <algorithm>

#include "platform/anim/animator_controller.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"

namespace gemar {

namespace {

// TrackPropertyNames spells these names out separately, so a new property needs an entry in both.
constexpr std::pair<TrackProperty, const char*> kProperties[] = {
    {TrackProperty::LocalPosition, "localPosition"}, {TrackProperty::LocalRotation, "localRotation"},
    {TrackProperty::LocalScale, "localScale"},       {TrackProperty::Active, "active"},
    {TrackProperty::Color, "color"},                 {TrackProperty::Emission, "emission"}};

}  // namespace

// Automatic tangents: the slope through the neighbouring keys (one-sided at the ends),
// so a smooth curve passes every key without overshooting a straight run.
namespace {

// `before` and `after` are key indices and their times must differ, since the gap is the divisor.
// With keys at 0, 1 and 3 seconds holding 0, 2 and 6, the slope at the middle key is (6 - 0) / 3 =
// 2 per second.
float TangentAt(const AnimationCurve& c, size_t before, size_t after, int k) {
  return (c.values[after * c.width + k] - c.values[before * c.width + k]) / (c.times[after] - c.times[before]);
}

}  // namespace

void AnimationCurve::Prepare() {
  // Clearing first lets Prepare run again after the keys change; curves that return early are left
  // with no tangents.
  tangents.clear();
  const size_t n = times.size();
  if (interpolation != Interpolation::Smooth || n < 2) return;
  for (size_t i = 0; i + 1 < n; ++i) {
    // The keys just outside the segment, or its own ends at the curve's edges. With four keys,
    // segment 0 uses keys 0 and 2, segment 2 uses keys 1 and 3. A segment's end tangent equals the
    // next one's start tangent, so the slope doesn't jump at a key.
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
  // Pulls a hint left from other keys back into range; this needs at least two keys, which Locate
  // ensures.
  int i = std::clamp(hint, 0, last);
  // When time has jumped back before the hinted segment, as when a clip loops, only the binary
  // search can find it.
  if (times[i] <= time) {
    for (int step = 0; step < 3 && i <= last; ++step, ++i)
      if (time < times[i + 1]) return i;
  }
  // The first key later than `time`, less one. With keys at 0, 1, 2 and 3, time 2 gives 3 - 1 = 2,
  // so a key's exact time belongs to the segment it starts.
  return static_cast<int>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
}

void AnimationCurve::Locate(float time, Point& p) const {
  const size_t n = times.size();
  // The size test comes first because front() needs a key. An empty curve also gets hold 0, which
  // Blend never uses as it checks for no keys before that.
  if (n <= 1 || time <= times.front()) {
    p.hold = 0;
    return;
  }
  if (time >= times.back()) {
    p.hold = static_cast<int>(n) - 1;
    return;
  }
  p.hold = -1;
  // The old segment goes in as the hint and the new one is kept for the next sample.
  p.segment = SegmentAt(time, p.segment);
  const float t0 = times[p.segment], span = times[p.segment + 1] - t0;
  p.s = span > 0 ? (time - t0) / span : 1;
  // The weights below stay stale for step and linear curves, which don't read them.
  if (interpolation != Interpolation::Smooth) return;
  const float s = p.s, s2 = s * s, s3 = s2 * s;
  // At s = 0.5 the two keys weigh 0.5 each and the tangents 0.125 and -0.125 times the span. The
  // span factor is there because tangents are slopes per second.
  p.h00 = 2 * s3 - 3 * s2 + 1;
  p.h01 = -2 * s3 + 3 * s2;
  p.w0 = (s3 - 2 * s2 + s) * span;
  p.w1 = (s3 - s2) * span;
}

// `p` must come from Locate on a curve with the same times and interpolation, as its indices are
// used unchecked.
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
      // Without prepared tangents, the same neighbours as in Prepare are used, so the result
      // follows the same curve.
      const size_t before = i > 0 ? i - 1 : i, after = i + 2 < n ? i + 2 : i + 1;
      for (int k = 0; k < width; ++k)
        out[k] = p.h00 * a[k] + p.w0 * TangentAt(*this, before, i + 1, k) + p.h01 * b[k] +
                 p.w1 * TangentAt(*this, i, after, k);
      return;
    }
  }
}

namespace {

// Appends `width` numbers padded to four with zeros.
void AppendFourWide(std::vector<float>& out, const float* numbers, int width) {
  for (int k = 0; k < 4; ++k) out.push_back(k < width ? numbers[k] : 0.0f);
}

// Writes the values of a group's tracks at `p` into `out`, four numbers per track in the
// group's order: the same expressions as Blend, lane by lane, so the numbers in use are
// exactly Blend's.
void BlendGroup(const TrackGroup& g, Interpolation interpolation, const AnimationCurve::Point& p, float* out) {
  const size_t n = g.tracks.size();
  if (g.keys.empty()) {  // no keys: zeros, as Blend gives
    std::fill(out, out + n * 4, 0.0f);
    return;
  }
  const bool between = p.hold < 0;
  if (!between || interpolation == Interpolation::Step) {
    // A row holds one key for the whole group. With 3 tracks, key 2 starts at 2 * 3 * 4 = 24.
    const float* a = &g.keys[static_cast<size_t>(between ? p.segment : p.hold) * n * 4];
    std::copy(a, a + n * 4, out);
  } else if (interpolation == Interpolation::Linear) {
    const float* a = &g.keys[static_cast<size_t>(p.segment) * n * 4];
    const float* b = a + n * 4;
    for (size_t j = 0; j < n; ++j, a += 4, b += 4, out += 4) {
      float v[4];
      for (int k = 0; k < 4; ++k) v[k] = a[k] + (b[k] - a[k]) * p.s;
      for (int k = 0; k < 4; ++k) out[k] = v[k];
    }
  } else {
    // Sixteen numbers per track and segment. GroupTracks fills these only for smooth curves with
    // two or more keys, the only ones that get here.
    const float* block = &g.segments[static_cast<size_t>(p.segment) * n * 16];
    for (size_t j = 0; j < n; ++j, block += 16, out += 4) {
      const float *a = block, *m0 = block + 4, *b = block + 8, *m1 = block + 12;
      float v[4];
      for (int k = 0; k < 4; ++k) v[k] = p.h00 * a[k] + p.w0 * m0[k] + p.h01 * b[k] + p.w1 * m1[k];
      for (int k = 0; k < 4; ++k) out[k] = v[k];
    }
  }
}

}  // namespace

// A new property falls into the default and gets three numbers unless it is given its own case.
int AnimationTrack::WidthOf(TrackProperty p) {
  switch (p) {
    case TrackProperty::Active: return 1;
    case TrackProperty::Color:
    case TrackProperty::Emission: return 4;
    default: return 3;
  }
}

namespace {

// Sets a track's property on `target` from `v` (WidthOf numbers). A colour track on an
// object without a renderer does nothing.
void ApplyTrackValue(TrackProperty property, GameObject& target, const float* v) {
  Transform& t = target.transform();
  switch (property) {
    case TrackProperty::LocalPosition: t.localPosition = {v[0], v[1], v[2]}; return;
    // The angles were blended axis by axis before this conversion, so a linear track from 350 to
    // 10 degrees passes through 180, not 0.
    case TrackProperty::LocalRotation: t.SetLocalEulerAngles({v[0], v[1], v[2]}); return;
    case TrackProperty::LocalScale: t.localScale = {v[0], v[1], v[2]}; return;
    case TrackProperty::Active:
      // A linear track from 0 to 1 switches halfway. SetActive is called only on a change, not on
      // every sample.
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

void SampleTracks(const AnimationClip& clip, float time, AnimationCurve::Point* points, GameObject* const* targets) {
  const std::vector<AnimationTrack>& tracks = clip.tracks;
  // Four numbers per track, group after group (a track's lie at its `slot`); on the stack
  // for the clips of every day.
  constexpr size_t kOnStack = 64;
  float onStack[kOnStack * 4];
  std::vector<float> large;
  float* values = onStack;
  if (tracks.size() > kOnStack) {
    large.resize(tracks.size() * 4);
    values = large.data();
  }
  float* out = values;
  for (size_t g = 0; g < clip.groups.size(); ++g) {
    const TrackGroup& group = clip.groups[g];
    const AnimationCurve& curve = tracks[group.leader].curve;
    curve.Locate(time, points[g]);
    BlendGroup(group, curve.interpolation, points[g], out);
    // Group order here must match the order in which GroupTracks hands out slots.
    out += group.tracks.size() * 4;
  }
  // The clip stays as it is while its values are written (locals spare re-reading it
  // after every write that may call out).
  const AnimationTrack* track = tracks.data();
  for (size_t t = 0, n = tracks.size(); t < n; ++t, ++track)
    if (GameObject* target = targets[t]) ApplyTrackValue(track->property, *target, &values[track->slot * 4]);
}

std::vector<TrackGroup> GroupTracks(std::vector<AnimationTrack>& tracks) {
  std::vector<TrackGroup> groups;
  for (size_t i = 0; i < tracks.size(); ++i) {
    if (tracks[i].curve.tangents.empty()) tracks[i].curve.Prepare();
    // Times are compared exactly, so keys that differ by a rounding error end up in separate
    // groups.
    auto same = std::find_if(groups.begin(), groups.end(),
                             [&](const TrackGroup& g) { return tracks[g.leader].curve.SharesPointsWith(tracks[i].curve); });
    if (same == groups.end()) {
      groups.push_back({static_cast<int>(i), {}, {}, {}});
      // push_back may move the vector's storage, so the iterator is taken afresh.
      same = groups.end() - 1;
    }
    tracks[i].point = static_cast<int>(same - groups.begin());
    same->tracks.push_back(static_cast<int>(i));
  }
  // Slots follow group order, not clip order. If tracks 0 and 2 share a point and track 1 doesn't,
  // their slots are 0, 1 and 2 for tracks 0, 2 and 1.
  int slot = 0;
  for (TrackGroup& g : groups) {
    for (int t : g.tracks) tracks[t].slot = slot++;
    const AnimationCurve& lead = tracks[g.leader].curve;
    const size_t keys = lead.times.size();
    for (size_t key = 0; key < keys; ++key)
      for (int t : g.tracks) {
        const AnimationCurve& c = tracks[t].curve;
        AppendFourWide(g.keys, &c.values[key * c.width], c.width);
      }
    // Other curves have no tangents, so the loop below would read past an empty vector.
    if (lead.interpolation != Interpolation::Smooth || keys < 2) continue;
    for (size_t i = 0; i + 1 < keys; ++i)
      for (int t : g.tracks) {
        const AnimationCurve& c = tracks[t].curve;
        const float* m0 = &c.tangents[i * 2 * c.width];
        AppendFourWide(g.segments, &c.values[i * c.width], c.width);
        AppendFourWide(g.segments, m0, c.width);
        AppendFourWide(g.segments, &c.values[(i + 1) * c.width], c.width);
        AppendFourWide(g.segments, m0 + c.width, c.width);
      }
  }
  return groups;
}

bool TrackPropertyNamed(const std::string& name, TrackProperty& out) {
  // The match is exact, including case, and `out` is left untouched when nothing matches.
  for (auto& [p, n] : kProperties)
    if (name == n) {
      out = p;
      return true;
    }
  return false;
}

const char* TrackPropertyNames() { return "localPosition, localRotation, localScale, active, color, emission"; }

}  // namespace gemar
