// Clip curves and tracks: interpolation per mode, looping and held clips, the pose after
// a state switch, a track whose object is missing, and the faults a controller reports.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/render/renderer.h"
#include "tests/anim/anim_fixture.h"

namespace gemar::testing {
namespace {

// Leaves width at its default, which suits curves with one number per key; tests with more set it
// afterwards. The values lie key after key, so there must be times.size() * width of them.
AnimationCurve Curve(Interpolation mode, std::vector<float> times, std::vector<float> values) {
  AnimationCurve c;
  c.interpolation = mode;
  c.times = std::move(times);
  c.values = std::move(values);
  return c;
}

TEST(AnimationCurve, InterpolatesPerMode) {
  struct Case {
    Interpolation mode;
    float time;
    float expected;
  } cases[] = {
      // Keys 0@0, 10@1, 10@2, 0@4.
      {Interpolation::Step, -1, 0},      {Interpolation::Step, 0.99f, 0},    {Interpolation::Step, 1, 10},
      {Interpolation::Step, 3.9f, 10},   {Interpolation::Step, 9, 0},        {Interpolation::Linear, 0.25f, 2.5f},
      {Interpolation::Linear, 1.5f, 10}, {Interpolation::Linear, 3, 5},      {Interpolation::Linear, 5, 0},
      {Interpolation::Smooth, 0, 0},     {Interpolation::Smooth, 1, 10},     {Interpolation::Smooth, 4, 0},
      // Automatic tangents: one-sided at the first key (slope 10), flat through 1..2's
      // neighbours (slope 5 at key 1: (10 - 0) / 2).
      {Interpolation::Smooth, 0.5f, 0.5f * 0 + 0.5f * 10 + 0.125f * 10 - 0.125f * 5},
      // Between 10@2 and 0@4: slopes -10/3 and -5 over a span of 2.
      {Interpolation::Smooth, 3, 5 - 2.5f / 3 + 1.25f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.mode) << " at " << c.time);
    AnimationCurve curve = Curve(c.mode, {0, 1, 2, 4}, {0, 10, 10, 0});
    // No case expects -1, so an Evaluate that wrote nothing would fail.
    float out = -1;
    curve.Evaluate(c.time, &out);
    EXPECT_NEAR(c.expected, out, 1e-4f);
  }
}

// The nine values are three keys of three numbers, of which the middle one goes 0, 90, 0 and the
// others stay 0. At 0.25 the slope of 180 at the first key lifts the result above the linear 45,
// to 56.25.
TEST(AnimationCurve, SmoothPassesThroughKeysOfSeveralNumbers) {
  AnimationCurve c = Curve(Interpolation::Smooth, {0, 0.5f, 1}, {0, 0, 0, 0, 90, 0, 0, 0, 0});
  // Must be set before evaluating: it says how many values belong to a key and how many numbers
  // are written to out.
  c.width = 3;
  float out[3];
  c.Evaluate(0.5f, out);
  EXPECT_FLOAT_EQ(90, out[1]);
  c.Evaluate(0.25f, out);
  EXPECT_GT(out[1], 45) << "smooth leaves the first key along the slope to the peak";
  EXPECT_EQ(0, out[0]);
}

// A curve sampled with the segment of its previous sample, as the animator does, gives
// exactly what a fresh search gives, whichever way time moves; so do the tangents the
// loader works out beforehand.
TEST(AnimationCurve, RememberedSegmentAndPreparedTangentsChangeNoValue) {
  // Goes forwards, backwards and nowhere, lands exactly on keys, and passes both ends with -1 and
  // 4.5, so a remembered segment is often the wrong one to start from.
  const float times[] = {0.1f, 0.3f, 0.3f, 1.9f, 2, 2.5f, 4, 3.99f, 0, -1, 4.5f, 1, 1.5f, 2, 0.5f, 3.2f};
  for (Interpolation mode : {Interpolation::Step, Interpolation::Linear, Interpolation::Smooth}) {
    AnimationCurve plain = Curve(mode, {0, 1, 2, 2.5f, 4}, {0, 0, 1, 10, 10, 9, -3, 4, 7, 0, 2, 1, 0, 0, 0});
    plain.width = 3;
    // Copied before Prepare, so plain keeps working out its tangents on its own and serves as the
    // reference.
    AnimationCurve prepared = plain;
    prepared.Prepare();
    // Lives outside the time loop on purpose: each Locate starts from the segment the previous
    // time left behind.
    AnimationCurve::Point point;
    for (float time : times) {
      SCOPED_TRACE(::testing::Message() << static_cast<int>(mode) << " at " << time);
      float searched[3], remembered[3];
      plain.Evaluate(time, searched);
      prepared.Locate(time, point);
      prepared.Blend(point, remembered);
      // Compares exactly, without a tolerance, because both ways must do the same arithmetic.
      for (int k = 0; k < 3; ++k) EXPECT_EQ(searched[k], remembered[k]);
    }
  }
}

// A bird: "Wing" flaps (rotation, looping), "Body" bobs in "rest" (held), "Crest" shows
// only in flight, "Ghost" is no object, and the body turns red in flight.
const char* kBird = R"(parameters:
  - {name: Fly, type: bool}
clips:
  - name: rest
    length: 1
    tracks:
      - {path: Body, property: localPosition, keys: [{time: 0, value: [0, 0, 0]}, {time: 1, value: [0, 1, 0]}]}
      - {path: Crest, property: active, keys: [{time: 0, value: false}]}
  - name: fly
    length: 1
    loop: true
    tracks:
      - path: Wing
        property: localRotation
        interpolation: linear
        keys: [{time: 0, value: [0, 0, 0]}, {time: 0.5, value: [0, 0, 60]}, {time: 1, value: [0, 0, 0]}]
      - {path: Crest, property: active, keys: [{time: 0, value: true}]}
      - {path: Ghost, property: localScale, keys: [{time: 0, value: [2, 2, 2]}]}
      - {path: Body, property: color, interpolation: step, keys: [{time: 0, value: [1, 0, 0, 1]}]}
layers:
  - name: Base
    states:
      - {name: rest, clip: rest}
      - {name: fly, clip: fly}
    transitions:
      - {from: rest, to: fly, conditions: [{parameter: Fly, mode: if}]}
)";

// Builds the objects that kBird's tracks name, below the animated "Bird" since track paths are
// looked up from there. "Ghost" is deliberately not made. The body gets a renderer because the
// colour track writes to its material.
struct BirdWorld {
  BirdWorld() {
    std::string error;
    controller = AnimatorController::Parse(kBird, "controllers/bird.yaml", error);
    EXPECT_NE(nullptr, controller) << error;
    bird = t.Make("Bird");
    wing = t.Make("Wing", bird);
    body = t.Make("Body", bird);
    crest = t.Make("Crest", bird);
    bodyRenderer = t.Add<MeshRenderer>(body);
    anim = t.Add<Animator>(bird);
    anim->controller = controller;
  }
  void Step(int frames = 1) { t.Step(frames, 0.25f); }
  // Counts log events that contain the text anywhere, so a test can ask for a part of a message
  // and tell "once" from "in each frame".
  int LogCount(const std::string& needle) const {
    int n = 0;
    for (auto& e : t.world.trace().events())
      if (e.kind == "log" && e.Get("text").find(needle) != std::string::npos) ++n;
    return n;
  }
  // Turns the stored rotation back into degrees around z, the axis the flap uses.
  float WingAngle() const { return math::ToEuler(wing->transform().localRotation).z; }

  TestWorld t{ProbeRegistry(), AnimOptions()};
  ControllerRef controller;
  GameObject *bird, *wing, *body, *crest;
  MeshRenderer* bodyRenderer;
  Animator* anim;
};

// Follows one bird through both kinds of clip. The rest clip lasts 1 s: two frames put the body
// halfway up, and after four more, at 1.5 s, it stays at the top.
TEST(ClipTracks, HeldClipStopsAtItsEndAndLoopingClipRepeats) {
  BirdWorld w;
  w.Step(2);  // half a second into "rest"
  EXPECT_NEAR(0.5f, w.body->transform().localPosition.y, 1e-4f);
  EXPECT_FALSE(w.crest->activeSelf());
  w.Step(4);
  EXPECT_NEAR(1, w.body->transform().localPosition.y, 1e-4f) << "a clip that does not loop holds its last pose";

  w.anim->SetBool("Fly", true);
  w.Step();  // switches to "fly" this frame
  EXPECT_NEAR(0, w.WingAngle(), 1e-3f) << "the new clip applies from its start in the frame of the switch";
  EXPECT_TRUE(w.crest->activeSelf());
  EXPECT_EQ(Color(1, 0, 0, 1), w.bodyRenderer->material.color);
  // A quarter second is half the way to the key at 0.5 s, hence 30 of its 60 degrees; the next
  // frame reaches the key.
  w.Step();
  EXPECT_NEAR(30, w.WingAngle(), 1e-3f);
  w.Step();
  EXPECT_NEAR(60, w.WingAngle(), 1e-3f);
  w.Step(4);  // a whole round later
  EXPECT_NEAR(60, w.WingAngle(), 1e-3f) << "a looping clip repeats";
}

// The first frame enters fly at time 0 and the other five add 1.25 s, so the wing is 0.25 s into
// its second round, at 30 degrees. Fly's Ghost track applies in each of these frames but may be
// reported once.
TEST(ClipTracks, MissingObjectIsReportedOnceAndSkipped) {
  BirdWorld w;
  w.anim->SetBool("Fly", true);
  w.Step(6);
  EXPECT_EQ(1, w.LogCount("clip \"fly\" animates \"Ghost\", which is not below the object"));
  EXPECT_EQ(Vec3(1, 1, 1), w.bird->transform().localScale) << "nothing else is scaled in its place";
  EXPECT_NEAR(30, w.WingAngle(), 1e-3f) << "the other tracks still apply";
}

// The animator has already applied the wing's track when the object goes away, so it must notice
// that its target is gone instead of writing to it.
TEST(ClipTracks, ObjectDestroyedWhileItsClipPlaysIsSkipped) {
  BirdWorld w;
  w.anim->SetBool("Fly", true);
  w.Step(2);
  w.t.world.DestroyImmediate(w.wing);
  w.Step();  // the wing is freed at the end of this frame
  // Switched off by hand so that only the clip's active track can turn it on again; without this
  // the check below would pass even if the tracks had stopped.
  w.crest->SetActive(false);
  w.Step(2);
  EXPECT_TRUE(w.crest->activeSelf()) << "the other tracks still apply";
  EXPECT_EQ(0, w.LogCount("animates \"Wing\"")) << "an object that was there is not reported missing";
}

// Runs the component's check without stepping a frame, so the missing object is found before the
// clip is played. Wing, Body and Crest exist and give no problem.
TEST(ClipTracks, CheckNamesTracksWithoutAnObject) {
  // Collects the messages; the other overrides return fixed answers just to complete the
  // interface.
  struct Problems : CheckContext {
    std::vector<std::string> lines;
    void Problem(const Component&, const std::string& message) override { lines.push_back(message); }
    bool SceneExists(const std::string&) const override { return true; }
    int BuildIndex() const override { return 0; }
    int BuildCount() const override { return 1; }
  } problems;
  BirdWorld w;
  w.anim->type().RunChecks(*w.anim, problems);
  // The Ghost track is on the 18th line of kBird, whose text starts on the first line without a
  // leading break.
  EXPECT_EQ((std::vector<std::string>{
                "controllers/bird.yaml:18: clip \"fly\" animates \"Ghost\", which is not below the object"}),
            problems.lines);
}

// Half a second into rest the body is at 0.5; two more running frames would have taken it to 1.
TEST(ClipTracks, DisabledAnimatorKeepsThePose) {
  BirdWorld w;
  w.Step(2);
  w.anim->SetEnabled(false);
  w.Step(2);
  EXPECT_NEAR(0.5f, w.body->transform().localPosition.y, 1e-4f);
}

// Every mode and width the animator samples, in two clips that move the same objects with
// keys at different times (so each clip keeps its own curve points): what lands on the
// objects is exactly what each track's curve evaluates to at the layer's time, frame after
// frame, before, between and after the keys, and again after switching back and forth.
const char* kPoses = R"(clips:
  - name: a
    length: 2
    tracks:
      - {path: P, property: localPosition, interpolation: smooth, keys: [{time: 0.3, value: [0, 1, -2]}, {time: 0.9, value: [3, -1, 0.5]}, {time: 1.1, value: [2, 2, 2]}, {time: 1.7, value: [-1, 0, 4]}]}
      - {path: R, property: localRotation, interpolation: linear, keys: [{time: 0.2, value: [10, 0, 30]}, {time: 1.4, value: [-20, 45, 90]}]}
      - {path: P, property: localScale, interpolation: step, keys: [{time: 0, value: [1, 1, 1]}, {time: 0.8, value: [2, 3, 4]}]}
      - {path: C, property: color, interpolation: smooth, keys: [{time: 0.1, value: [1, 0, 0, 1]}, {time: 0.7, value: [0, 1, 0.5, 0.2]}, {time: 1.9, value: [0.3, 0.3, 1, 1]}]}
      - {path: C, property: emission, keys: [{time: 0.5, value: [0, 0, 0, 1]}, {time: 1.5, value: [1, 0.5, 0.25, 1]}]}
      - {path: R, property: active, keys: [{time: 0, value: true}, {time: 1.2, value: false}]}
  - name: b
    length: 1
    loop: true
    tracks:
      - {path: R, property: localRotation, interpolation: smooth, keys: [{time: 0, value: [0, 0, 0]}, {time: 0.35, value: [0, 90, 20]}, {time: 1, value: [0, 0, 0]}]}
      - {path: P, property: localPosition, interpolation: linear, keys: [{time: 0.1, value: [5, 5, 5]}, {time: 0.6, value: [-5, 0, 5]}]}
      - {path: R, property: active, keys: [{time: 0, value: true}]}
layers:
  - states: [{name: a, clip: a}, {name: b, clip: b}]
)";

TEST(ClipTracks, SampledValuesAreExactlyTheCurvesValues) {
  std::string error;
  ControllerRef controller = AnimatorController::Parse(kPoses, "controllers/poses.yaml", error);
  ASSERT_NE(nullptr, controller) << error;
  TestWorld t{ProbeRegistry(), AnimOptions()};
  GameObject* root = t.Make("Root");
  // The keys equal the track paths in kPoses, so expectPose can find a track's target by its path.
  std::map<std::string, GameObject*> parts = {{"P", t.Make("P", root)}, {"R", t.Make("R", root)}, {"C", t.Make("C", root)}};
  auto* renderer = t.Add<MeshRenderer>(parts["C"]);
  auto* anim = t.Add<Animator>(root);
  anim->controller = controller;
  auto expectPose = [&](const AnimationClip& clip) {
    float time = anim->CurrentNormalizedTime(0);
    // Works out the clip time on its own: a looping clip uses the fraction of the normalised time,
    // a held one stops at 1, and the length turns it into seconds. For clip a (2 s), 1.125 rounds
    // give 2 s, not 2.25.
    float at = (clip.loop ? time - std::floor(time) : std::min(time, 1.0f)) * clip.length;
    SCOPED_TRACE(::testing::Message() << "clip " << clip.name << " at " << at);
    for (const AnimationTrack& track : clip.tracks) {
      // Four numbers are enough for the widest properties, the colours; the switch reads no more
      // than each property has.
      float v[4];
      track.curve.Evaluate(at, v);
      const Transform& target = parts[track.path]->transform();
      switch (track.property) {
        case TrackProperty::LocalPosition: EXPECT_EQ(Vec3(v[0], v[1], v[2]), target.localPosition); break;
        case TrackProperty::LocalRotation: EXPECT_EQ(math::Euler({v[0], v[1], v[2]}), target.localRotation); break;
        case TrackProperty::LocalScale: EXPECT_EQ(Vec3(v[0], v[1], v[2]), target.localScale); break;
        // The active track is stored as a number, and 0.5 or more counts as true.
        case TrackProperty::Active: EXPECT_EQ(v[0] >= 0.5f, parts[track.path]->activeSelf()); break;
        case TrackProperty::Color: EXPECT_EQ(Color(v[0], v[1], v[2], v[3]), renderer->material.color); break;
        case TrackProperty::Emission: EXPECT_EQ(Color(v[0], v[1], v[2], v[3]), renderer->material.emission); break;
      }
    }
  };
  const AnimationClip& a = controller->clips[0];
  const AnimationClip& b = controller->clips[1];
  for (int f = 0; f < 12; ++f) {
    // 0.1875 is 3/16, exact in binary, so the sums of frame times carry no rounding. Twelve frames
    // make 2.25 s, past the end of clip a.
    t.Step(1, 0.1875f);
    expectPose(a);
  }
  // Switches back and forth so that each clip is resumed after the other has moved the same
  // objects. Seven frames are 1.3125 s: clip b starts a second round, and clip a passes the key at
  // 1.2 that turns R off.
  for (const char* state : {"b", "a", "b"}) {
    anim->Play(state);
    for (int f = 0; f < 7; ++f) {
      t.Step(1, 0.1875f);
      // The std::string makes this a comparison of text; two character pointers would be compared
      // by address.
      expectPose(state == std::string("a") ? a : b);
    }
  }
}

// Each case puts one faulty track into an otherwise valid controller. Parse must return null and
// fill in error with the file, the line and the message.
TEST(ClipTracks, FaultsNameTheFileAndLine) {
  struct Case {
    std::string track;
    std::string error;
  } cases[] = {
      {"{path: A, property: size, keys: [{time: 0, value: 1}]}",
       "unknown track property \"size\" (one of: localPosition, localRotation, localScale, active, color, emission)"},
      {"{path: A, property: localScale, keys: [{time: 0, value: [1, 1]}]}",
       "a localScale key's value is a list of 3 numbers"},
      {"{path: A, property: color, keys: [{time: 2, value: [1, 1, 1, 1]}]}",
       "a key's time must lie within the clip (0 to its length)"},
      {"{path: A, property: active, keys: [{time: 0.5, value: true}, {time: 0.5, value: false}]}",
       "keys must come in increasing time"},
      {"{path: A, property: active, interpolation: bouncy, keys: [{time: 0, value: true}]}",
       "unknown interpolation \"bouncy\" (one of: step, linear, smooth)"},
      {"{path: A, property: active, keys: []}", "a track needs at least one key"},
      {"{path: A, property: active, keys: [{time: 0, value: true}], speed: 2}",
       "unknown field \"speed\" in a track (one of: path, property, interpolation, keys)"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.track);
    // The track always lands on the fourth line, after "clips:", the name and "tracks:", which is
    // why the expected message begins with "controllers/t.yaml:4: ".
    std::string text = "clips:\n  - name: a\n    tracks:\n      - " + c.track +
                       "\nlayers:\n  - states: [{name: a, clip: a}]\n";
    std::string error;
    EXPECT_EQ(nullptr, AnimatorController::Parse(text, "controllers/t.yaml", error));
    EXPECT_EQ("controllers/t.yaml:4: " + c.error, error);
  }
}

}  // namespace
}  // namespace gemar::testing
