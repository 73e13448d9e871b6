// The drawing's finish, checked by pixels: contact shadows under content on
// the gem, soft particle sprites, multisampled edges, and the cross-fade of a
// scene change (which only the drawing sees).
#include <gtest/gtest.h>

#include "app/draw/frame_drawer.h"
#include "platform/core/trace.h"
#include "platform/ar/image_target.h"
#include "platform/scene/scene_manager.h"
#include "tests/draw/draw_support.h"

namespace gemar::testing {
namespace {

constexpr int kW = 270, kH = 480;

int Brightness(Rgb c) { return c.r + c.g + c.b; }

// A point of the gem's plane, in the marker's own space.
Vec3 OnMarker(World& world, Vec3 local) {
  return Vec3(world.Find("ImageTarget")->transform().localToWorldMatrix() * Vec4(local, 1));
}

// The marker plane just in front of the ball (on the camera's side, clear of
// the ball in the view), drawn with the shadow on and off.
struct ShadowProbe {
  Rgb on, off;
};
ShadowProbe ProbeShadow(double at, float ballHeight) {
  ShadowProbe probe;
  for (bool shadow : {true, false})
    Shoot(DrawScenario("shadow.yaml"), at, kW, kH,
          [&](World& world) {
            world.Find("ImageTarget")->GetComponent<ImageTarget>()->contactShadow = shadow;
            world.Find("ImageTarget/Ball")->transform().localPosition = {0, ballHeight, 0};
          },
          [&](World& world, const Picture& p) {
            (shadow ? probe.on : probe.off) = AtWorld(world, p, OnMarker(world, {0.004f, 0, -0.016f}));
          });
  return probe;
}

TEST(ContactShadow, DarkensTheGemUnderContentWhileTrackedTheLessTheHigherItIs) {
  // The ball resting on the plane, then hovering a ball's width above it.
  ShadowProbe resting = ProbeShadow(0.5, 0.02f), hovering = ProbeShadow(0.5, 0.06f);
  ASSERT_GT(Brightness(resting.off), 60) << "the probe should see the gem's picture: " << resting.off;
  EXPECT_LT(Brightness(resting.on), Brightness(resting.off) * 85 / 100) << resting.on << " vs " << resting.off;
  int restingDark = Brightness(resting.off) - Brightness(resting.on);
  int hoveringDark = Brightness(hovering.off) - Brightness(hovering.on);
  EXPECT_GE(hoveringDark, 0);
  EXPECT_LT(hoveringDark, restingDark / 2) << "a hovering ball's shadow should be fainter";
}

TEST(ContactShadow, IsNotDrawnOnceTheGemIsLost) {
  ShadowProbe lost = ProbeShadow(1.5, 0.02f);
  EXPECT_EQ(lost.on, lost.off);
}

TEST(ParticleSprites, AreRoundAndSoftBlendedOrAddedAsTheirMaterialSays) {
  Shoot(DrawScenario("sprites.yaml"), 0.1, kW, kH, nullptr, [](World& world, const Picture& p) {
    Rgb background = AtWorld(world, p, {0, 1.5f, 5});
    struct Case {
      const char* name;
      float x;
      bool added;
    };
    for (Case c : {Case{"Blended", -0.8f, false}, Case{"Added", 0.8f, true}}) {
      SCOPED_TRACE(c.name);
      Rgb centre = AtWorld(world, p, {c.x, 0, 5}), rim = AtWorld(world, p, {c.x + 0.33f, 0, 5});
      Rgb corner = AtWorld(world, p, {c.x + 0.45f, 0.45f, 5});
      // Soft: the red fades from the centre through the rim to the background's.
      EXPECT_GT(centre.r, rim.r + 15) << centre << " " << rim;
      EXPECT_GT(rim.r, background.r) << rim;
      // Round: the sprite's square corner shows the background.
      EXPECT_TRUE(Near(corner, background, 3)) << corner;
      // Blended, the dim blue particle hides the grey; added, the grey shows through.
      if (c.added) EXPECT_GE(centre.b, background.b) << centre;
      else EXPECT_LT(centre.b, background.b - 60) << centre;
    }
  });
}

int MaxSamples() {
  std::string error;
  if (!OffscreenContext::Shared(error)) return 0;
  GLint samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &samples);
  return samples;
}

// Pixels that are neither the black background nor the white square.
int InBetween(const Picture& p) {
  int n = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      int v = PixelAt(p, x, y).r;
      n += v > 20 && v < 235;
    }
  return n;
}

// Draws the edges scene: the picture's own framebuffer multisampled by
// `targetSamples` (as `gemar shot` draws), the drawer's by `drawerSamples` (as the player draws).
Picture DrawEdges(int targetSamples, int drawerSamples) {
  Picture picture;
  std::string error;
  if (!OffscreenContext::Shared(error)) ADD_FAILURE() << error;
  RunOptions run;
  run.stopAt = 0.05;
  run.atStop = [&](World& world) {
    OffscreenTarget target(kW, kH, targetSamples);
    ASSERT_EQ(target.error(), "");
    target.Bind();
    FrameDrawer drawer(DrawOptions{.assetsDir = Assets(), .samples = drawerSamples});
    drawer.Draw(world, 0, 0, kW, kH);
    EXPECT_EQ(drawer.problem(), "");
    picture = target.Read();
  };
  std::ostringstream out, err;
  EXPECT_EQ(RunScenarioFile(DrawScenario("edges.yaml"), run, out, err), 0) << err.str();
  return picture;
}

TEST(Multisampling, SlantedEdgesGetInBetweenPixelsInPicturesAndInThePlayersDrawing) {
  if (MaxSamples() < 4) GTEST_SKIP() << "this GL has no four-times multisampling";
  EXPECT_EQ(InBetween(DrawEdges(0, 0)), 0) << "without samples an edge is hard";
  struct Case {
    const char* name;
    int target, drawer;
  };
  for (Case c : {Case{"gemar shot", 4, 0}, Case{"player", 0, 4}}) {
    Picture p = DrawEdges(c.target, c.drawer);
    EXPECT_GT(InBetween(p), 50) << c.name;
    // Resolved, not smeared: the square's middle stays white, the corners black.
    EXPECT_EQ(PixelAt(p, kW / 2, kH / 2), (Rgb{255, 255, 255})) << c.name;
    EXPECT_EQ(PixelAt(p, 2, 2), (Rgb{0, 0, 0})) << c.name;
  }
}

// From the renderers scene (green at (-1, 0, 5)) to the lines scene (a red
// line's start there), with a drawer that fades scene changes when `drawing`; the frame
// pictures at that point and the whole trace.
struct SceneChange {
  std::vector<Rgb> seen;  // before the change, then after 1, 8 and 20 frames
  std::string trace;
};
SceneChange ChangeScenes(bool drawing) {
  SceneChange change;
  std::string error;
  if (!OffscreenContext::Shared(error)) ADD_FAILURE() << error;
  RunOptions run;
  run.stopAt = 0.05;
  run.atStop = [&](World& world) {
    OffscreenTarget target(kW, kH, 0);
    target.Bind();
    FrameDrawer drawer(DrawOptions{.assetsDir = Assets(), .fadeSeconds = 0.25});
    auto look = [&] {
      if (!drawing) return;
      drawer.Draw(world, 0, 0, kW, kH);
      change.seen.push_back(AtWorld(world, target.Read(), {-1, 0, 5}));
    };
    look();
    world.scenes().LoadNow(2);  // Scenes/Lines
    drawer.StartFade();
    for (int frame = 1; frame <= 20; ++frame) {
      world.Frame(1.0f / 60);
      if (frame == 1 || frame == 8 || frame == 20) look();
    }
    for (auto& e : world.trace().events()) change.trace += FormatText(e) + "\n";
  };
  std::ostringstream out, err;
  EXPECT_EQ(RunScenarioFile(DrawScenario("renderers.yaml"), run, out, err), 0) << err.str();
  return change;
}

TEST(SceneFade, TheOldSceneFadesOutOverAQuarterSecondInTheDrawingOnly) {
  SceneChange drawn = ChangeScenes(true);
  ASSERT_EQ(drawn.seen.size(), 4u);
  EXPECT_GT(drawn.seen[0].g, 240) << drawn.seen[0];
  EXPECT_GT(drawn.seen[1].g, 200) << "just after the change the old scene still shows: " << drawn.seen[1];
  EXPECT_TRUE(drawn.seen[2].g > 60 && drawn.seen[2].g < 200) << "half way: " << drawn.seen[2];
  EXPECT_EQ(drawn.seen[3].g, 0) << "after a quarter second only the new scene shows: " << drawn.seen[3];
  EXPECT_NE(drawn.trace.find("scene"), std::string::npos);
  EXPECT_EQ(drawn.trace, ChangeScenes(false).trace) << "drawing and fading change nothing the app hears";
}

}  // namespace
}  // namespace gemar::testing
