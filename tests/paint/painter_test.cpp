// The AR painter: points from the marker's moves per physics step, widths,
// colours and pulses, and the settings panel's Close and Clear with the marker
// tracked or not.
#include <gtest/gtest.h>

#include <cmath>

#include "paint/ar_painter.h"
#include "paint/line_animation.h"
#include "paint/line_settings.h"
#include "tests/ar/marker_rig.h"
#include "tests/support/expect_vec.h"

namespace gemar::testing {
namespace {

using S = TrackingStatus;

// A marker of the given scale with a painter, a line template (a scene
// object, so that clearing must tell it from the lines) and a settings panel.
struct PaintRig {
  // The panel is inactive while its controls are wired, so LineSettings wakes with its fields set.
  // The marker is activated last, once its scale and the painter's template are in place. The
  // world must outlive the rig, which keeps a reference to it and plain pointers to its objects.
  explicit PaintRig(TestWorld& w, float scale = 1) : w(w) {
    model = w.Make("LineTemplate");
    w.Add<LineRenderer>(model);
    w.Add<LineAnimation>(model);
    marker = MakeMarker(w);
    marker->transform().localScale = Vec3(scale);
    painter = w.Add<ARPainter>(marker);
    painter->lineTemplate = model;
    GameObject* panel = w.Make("Settings");
    panel->SetActive(false);
    hue = w.Add<Slider>(w.Make("Hue", panel));
    hue->maxValue = 1;
    width = w.Add<Slider>(w.Make("Size", panel));
    width->maxValue = 3;
    width->value = 1;
    swatch = w.Add<Image>(w.Make("Swatch", panel));
    pulse = w.Add<Toggle>(w.Make("Pulse", panel));
    settings = w.Add<LineSettings>(panel);
    settings->colorSlider = hue;
    settings->sizeSlider = width;
    settings->previewImage = swatch;
    settings->animationToggle = pulse;
    panel->SetActive(true);
    Activate(w, marker);
  }
  void Found() { w.Marker(S::Tracked, "ImageTarget"); }
  void Lost() { w.Marker(S::NoPose, "ImageTarget"); }
  // One physics step with the marker at `p` (called directly: the frames in
  // between run none, as their time is zero).
  void StepAt(Vec3 p) {
    marker->transform().localPosition = p;
    painter->FixedUpdate();
  }
  LineRenderer* Line() const { return painter->lineDrawer.get(); }
  // -1 means there is no line at all, which keeps that case apart from a new line that has no
  // points yet.
  int Points() const { return Line() ? Line()->positionCount() : -1; }

  TestWorld& w;
  GameObject *model, *marker;
  ARPainter* painter;
  Slider *hue, *width;
  Image* swatch;
  Toggle* pulse;
  LineSettings* settings;
};

// Distance is measured from the last point, not from the previous step. After the jump to 0.3 the
// step to 0.36 is a small move, but it is still 36 % away from the last point, so nothing is added
// until the marker comes back. Moves along z do not count: a step of 0.1 there would otherwise lie
// within the limits.
TEST(ARPainter, PointsFollowMovesBetweenFiveAndTwentyPercentOfTheMarkerSize) {
  struct Case {
    const char* what;
    std::vector<Vec3> steps;
    int points;
  } cases[] = {
      {"held still", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 0},
      {"slow moves: a point every other step", {{0.06f, 0, 0}, {0.12f, 0, 0}, {0.18f, 0, 0}, {0.24f, 0, 0}}, 2},
      {"diagonal in y", {{0, 0.04f, 0}, {0.04f, 0.08f, 0}, {0.08f, 0.12f, 0}}, 1},
      {"along z only", {{0, 0, 0.1f}, {0, 0, 0.2f}, {0, 0, 0.3f}, {0, 0, 0.4f}}, 0},
      {"trembling within 5 % of the last point", {{0.04f, 0, 0}, {0, 0, 0}, {0.04f, 0, 0}, {0, 0.04f, 0}}, 0},
      {"a jump of 20 % and more, then small moves far away", {{0.3f, 0, 0}, {0.36f, 0, 0}, {0.42f, 0, 0}}, 0},
      {"back near the last point after a jump", {{0.3f, 0, 0}, {0.06f, 0, 0}, {0.12f, 0, 0}}, 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    PaintRig r(w);
    r.Found();
    ASSERT_TRUE(r.painter->paint);
    // Being found starts a line without points, so whatever is counted below comes from the steps
    // alone.
    ASSERT_EQ(0, r.Points());
    for (Vec3 p : c.steps) r.StepAt(p);
    EXPECT_EQ(c.points, r.Points());
  }
}

TEST(ARPainter, AddedPointsAreTheMarkersWorldPositions) {
  TestWorld w;
  PaintRig r(w, 2);
  r.Found();
  // On a marker of size 2 a step of 0.12 is 6 %, as in the slow case above, so the second and
  // fourth steps add the points. The first step also goes from z 0 to 1, half the marker's size,
  // which would be a jump if z counted.
  for (float x : {0.12f, 0.24f, 0.36f, 0.48f}) r.StepAt({x, 0, 1});
  ASSERT_EQ(2, r.Points());
  ExpectVec({0.24f, 0, 1}, r.Line()->positions[0], "z is kept in the points");
  ExpectVec({0.48f, 0, 1}, r.Line()->positions[1]);
}

TEST(ARPainter, EachFindStartsALineAndTheFirstStepMayAddAtOnce) {
  TestWorld w;
  PaintRig r(w);
  r.Found();
  r.StepAt({0.1f, 0, 0});
  r.Lost();
  EXPECT_FALSE(r.painter->paint);
  EXPECT_THAT(w.Logs(), ::testing::Contains("false"));
  LineRenderer* first = r.Line();
  // The marker is lost here, so this step must add nothing; the single point counted below comes
  // from the step after the second find.
  r.StepAt({0.2f, 0, 0});
  r.marker->transform().localPosition = {0.2f, 0, 0};
  r.Found();  // from 0.1 (before the loss) to 0.2: 10 %
  EXPECT_NE(first, r.Line()) << "a new line";
  r.StepAt({0.2f, 0, 0});
  EXPECT_EQ(1, r.Points());
  // The painter keeps the finished line in its list next to the new one.
  EXPECT_EQ(2u, r.painter->lines().size());
}

TEST(ARPainter, NewLinesTakeTheColourAndAWidthOfTheMarkerSize) {
  struct Case {
    float scale, lineWidth, width;
  } cases[] = {{2, 1, 0.1f}, {1, 1, 0.05f}, {0.1f, 1, 0.005f}, {0.1f, 3, 0.015f}};
  // Width is 0.05 × marker scale × lineWidth, so the last case gives 0.05 × 0.1 × 3 = 0.015.
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.scale << " x " << c.lineWidth);
    TestWorld w;
    PaintRig r(w, c.scale);
    EXPECT_FLOAT_EQ(c.scale, r.painter->size);
    ExpectVec({0, 0, 1}, Vec3(r.painter->lineColor), "blue at start");
    // Width and colour are set before the find because a line takes them when it is made.
    r.painter->lineWidth = c.lineWidth;
    r.painter->lineColor = {1, 0.5f, 0, 1};
    r.Found();
    LineRenderer* line = r.Line();
    EXPECT_FLOAT_EQ(c.width, line->startWidth);
    EXPECT_FLOAT_EQ(c.width, line->endWidth);
    EXPECT_EQ(Color(1, 0.5f, 0, 1), line->startColor);
    EXPECT_EQ(Color(1, 0.5f, 0, 1), line->endColor);
    EXPECT_EQ(Color(1, 0.5f, 0, 1), line->material.GetColor("_MKGlowColor"));
    // The line's animation gets the colour too, since it pulses toward its own copy and not toward
    // the renderer's.
    EXPECT_EQ(Color(1, 0.5f, 0, 1), line->gameObject().GetComponent<LineAnimation>()->lineColor);
  }
}

TEST(ARPainter, ATemplateWithoutALineDrawerMakesNoLineAndSaysSo) {
  TestWorld w;
  PaintRig r(w);
  r.painter->lineTemplate = w.Make("NotALine");
  r.Found();
  EXPECT_EQ(nullptr, r.Line());
  // Steps go on while tracked without a line, so the painter has to cope with an empty lineDrawer.
  r.StepAt({0.1f, 0, 0});
  r.StepAt({0.2f, 0, 0});
  EXPECT_THAT(w.Logs(), ::testing::Contains(::testing::HasSubstr("has no LineRenderer")));
}

TEST(HSVToRGB, HueRunsRoundTheColourWheel) {
  struct Case {
    float hue;
    Color rgb;
  } cases[] = {{0, {1, 0, 0, 1}},        {1.0f / 6, {1, 1, 0, 1}}, {1.0f / 3, {0, 1, 0, 1}}, {0.5f, {0, 1, 1, 1}},
               {2.0f / 3, {0, 0, 1, 1}}, {5.0f / 6, {1, 0, 1, 1}}, {1, {1, 0, 0, 1}}};
  // Each sixth of the hue range moves one channel between none and full, and hue 1 comes round to
  // the red of hue 0.
  for (auto& c : cases) {
    Color got = math::HSVToRGB(c.hue, 1, 1);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(c.rgb[i], got[i], 1e-4) << "hue " << c.hue << " channel " << i;
  }
  // Without saturation the hue has no effect and each channel equals the value, 0.5.
  Color grey = math::HSVToRGB(0.3f, 0, 0.5f);
  EXPECT_NEAR(0.5f, grey.r, 1e-4);
  EXPECT_NEAR(0.5f, grey.b, 1e-4);
}

TEST(LineAnimation, PulsesFromGreyTowardTheLineColourAndStaysGreyWhileTheSineIsNegative) {
  const double kPi = std::acos(-1.0);
  struct Case {
    double t;
    Color expected;
  } cases[] = {{0, {0.5f, 0.5f, 0.5f, 1}},
               {kPi / 6, {1, 0, 0, 1}},                       // sin = 1
               {kPi / 18, {0.75f, 0.25f, 0.25f, 1}},          // sin = 0.5
               {kPi / 2, {0.5f, 0.5f, 0.5f, 1}},              // sin = -1
               {2 * kPi / 3 + kPi / 6, {1, 0, 0, 1}}};        // one cycle later
  // The pulse follows sin(3t), held at 0 when negative, so a cycle lasts 2π / 3. The result is
  // grey + (colour - grey) × sine: at t = π / 18 the sine is 0.5, so red is 0.5 + 0.5 × 0.5 = 0.75
  // and green 0.5 - 0.5 × 0.5 = 0.25.
  for (auto& c : cases) {
    Color got = LineAnimation::PulseColor({1, 0, 0, 1}, c.t);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(c.expected[i], got[i], 1e-4) << "t " << c.t << " channel " << i;
  }
}

TEST(LineAnimation, SwitchingOnSavesTheMaterialColourOnceAndOffRestoresIt) {
  TestWorld w;
  PaintRig r(w);
  r.Found();
  LineRenderer* line = r.Line();
  auto* anim = line->gameObject().GetComponent<LineAnimation>();
  w.Step();
  line->material.color = {1, 1, 1, 1};
  r.settings->AnimationToggle(true);
  EXPECT_EQ(Color(1, 1, 1, 1), anim->lineColor) << "white: it pulses between grey and white";
  w.Step(20);
  EXPECT_NE(Color(1, 1, 1, 1), line->material.color) << "pulsing";
  // By now the material holds some blend of grey and white. Saving it again would make that blend
  // the new peak and the colour restored at the end.
  r.settings->AnimationToggle(true);  // already pulsing: keeps its own colour
  EXPECT_EQ(Color(1, 1, 1, 1), anim->lineColor);
  r.settings->AnimationToggle(false);
  EXPECT_EQ(Color(1, 1, 1, 1), line->material.color);
  EXPECT_EQ(Color(1, 1, 1, 1), line->material.GetColor("_MKGlowColor"));
}

TEST(LineSettings, SlidersSetTheNextLineAndCloseRestartsOnlyTrackedPainters) {
  for (bool tracked : {true, false}) {
    SCOPED_TRACE(tracked ? "tracked" : "not tracked");
    TestWorld w;
    PaintRig r(w, 2);
    EXPECT_FALSE(r.settings->gameObject().activeSelf()) << "the panel hides itself";
    r.Found();
    LineRenderer* drawing = r.Line();
    if (!tracked) r.Lost();
    // The panel is opened again before its sliders are moved, as it hid itself at the start.
    r.settings->gameObject().SetActive(true);
    r.hue->SetValue(1.0f / 3);
    ExpectVec({0, 1, 0}, Vec3(r.swatch->color), "the swatch at once");
    EXPECT_EQ(Color(0, 0, 1, 1), drawing->startColor) << "the line being drawn keeps its colour";
    r.width->SetValue(2);
    EXPECT_FLOAT_EQ(2, r.painter->lineWidth);
    r.settings->Close();
    EXPECT_FALSE(r.settings->gameObject().activeSelf());
    if (tracked) {
      EXPECT_NE(drawing, r.Line()) << "a new line in the new colour";
      EXPECT_EQ(Color(0, 1, 0, 1), r.Line()->startColor);
      // Marker scale 2 × slider value 2 × 0.05 = 0.2.
      EXPECT_FLOAT_EQ(2 * 2 * 0.05f, r.Line()->startWidth);
    } else {
      // Close leaves an untracked painter alone, so the old line is still the current one. The
      // chosen colour is kept in the painter and shows up in the line made at the next find.
      EXPECT_EQ(drawing, r.Line()) << "the settings wait for the next find";
      r.Found();
      EXPECT_EQ(Color(0, 1, 0, 1), r.Line()->startColor);
    }
  }
}

TEST(LineSettings, ClearRemovesThePaintedLinesButNeverTheTemplate) {
  for (bool tracked : {true, false}) {
    SCOPED_TRACE(tracked ? "tracked" : "not tracked");
    TestWorld w;
    PaintRig r(w);
    r.Found();
    // Losing and finding the marker again gives two lines, one finished and one current, and
    // clearing must remove both.
    r.Lost();
    r.Found();
    if (!tracked) r.Lost();
    // A copy of the handles, so they can still be checked after the painter's own list has
    // changed.
    std::vector<Handle<GameObject>> lines = r.painter->lines();
    ASSERT_EQ(2u, lines.size());
    r.settings->ClearLines();
    w.Step();
    for (auto& l : lines) EXPECT_FALSE(l) << "destroyed";
    EXPECT_NE(nullptr, w.world.Find("LineTemplate")) << "the template stays";
    EXPECT_EQ(nullptr, r.Line());
    for (float x : {0.06f, 0.12f, 0.18f}) r.StepAt({x, 0, 0});  // nothing to draw on, nothing breaks
    r.settings->Close();
    EXPECT_EQ(tracked, r.Line() != nullptr) << "Close starts a line only while tracked";
  }
}

}  // namespace
}  // namespace gemar::testing
