// Offscreen pictures checked by their pixels: what is drawn, where, and what is not.
#include <gtest/gtest.h>

#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "tests/draw/draw_support.h"

namespace gemar::testing {
namespace {

constexpr int kW = 270, kH = 480;
const Rgb kBlack{0, 0, 0};

TEST(Pictures, HomeHubButtonsAreWhereTheScenePutsThem) {
  std::string scenario = std::string(GEMAR_SOURCE_DIR) + "/tests/fixtures/draw/scenarios/home.yaml";
  Shoot(scenario, 0.1, kW, kH, nullptr, [](World& world, const Picture& p) {
    auto buttons = world.FindObjectsOfType<Button>();
    ASSERT_GE(buttons.size(), 6u);
    for (Button* b : buttons) {
      auto* image = b->gameObject().GetComponent<Image>();
      if (!image) continue;
      Vec4 r = CanvasRectOf(b->gameObject());
      Vec2 scale{world.options().screenWidth / Canvas::kWidth, world.options().screenHeight / Canvas::kHeight};
      Color c = image->color * b->normalColor;
      Rgb expected{static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
      // Just inside the left edge, clear of the centred label; and just outside it.
      Vec2 inside = Vec2(r.x + r.z * 0.06f, r.y + r.w / 2) * scale;
      Vec2 outside = Vec2(r.x - 8, r.y + r.w / 2) * scale;
      EXPECT_TRUE(Near(AtScreen(world, p, inside), expected)) << b->gameObject().Path() << ": " << AtScreen(world, p, inside)
                                                              << " instead of " << expected;
      EXPECT_FALSE(Near(AtScreen(world, p, outside), expected, 4)) << b->gameObject().Path() << " reaches past its left edge";
    }
  });
}

TEST(Pictures, MarkerContentIsDrawnWhileTrackedAndNotAfterLost) {
  auto red = [](Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; };
  Vec3 block{0, 0, 0.47f};  // the block stands 3 cm off the marker, toward the camera
  // Found at 0.05 s, lost at 1.07 s.
  Shoot(DrawScenario("marker.yaml"), 1.0, kW, kH, nullptr, [&](World& world, const Picture& p) {
    EXPECT_TRUE(red(AtWorld(world, p, block))) << AtWorld(world, p, block);
    // Around the block: the marker picture, which is not the camera's table top.
    Rgb beside = AtWorld(world, p, {0.035f, 0.035f, 0.5f});
    EXPECT_FALSE(red(beside));
    EXPECT_GT(beside.r + beside.g + beside.b, 0);
  });
  Shoot(DrawScenario("marker.yaml"), 2.0, kW, kH, nullptr, [&](World& world, const Picture& p) {
    EXPECT_FALSE(red(AtWorld(world, p, block))) << AtWorld(world, p, block);
    // What the camera sees instead: the wooden table top, not the camera's black.
    Rgb table = AtWorld(world, p, block);
    EXPECT_TRUE(table.r > 40 && table.r > table.g && table.g > table.b) << table;
  });
}

TEST(Pictures, DisabledRenderersAndInactiveObjectsDrawNothing) {
  Shoot(DrawScenario("renderers.yaml"), 0.1, kW, kH, nullptr, [](World& world, const Picture& p) {
    EXPECT_EQ(AtWorld(world, p, {-1, 0, 5}), (Rgb{0, 255, 0}));
    EXPECT_EQ(AtWorld(world, p, {0, 0, 5}), kBlack);
    EXPECT_EQ(AtWorld(world, p, {1, 0, 5}), kBlack);
  });
  // The same renderer enabled again is drawn: the check above is not vacuous.
  Shoot(DrawScenario("renderers.yaml"), 0.1, kW, kH,
        [](World& world) { world.Find("Disabled")->GetComponent<MeshRenderer>()->SetEnabled(true); },
        [](World& world, const Picture& p) { EXPECT_EQ(AtWorld(world, p, {0, 0, 5}), (Rgb{0, 0, 255})); });
}

// Opaque closed meshes are drawn without their far side: a small blue sphere
// inside the green cube must stay hidden, whichever way the cube is turned or
// mirrored (a mirroring scale turns its triangles' winding on the screen).
TEST(Pictures, AClosedMeshHidesWhatIsInsideItMirroredOrNot) {
  struct Case {
    Vec3 scale;
    Vec3 angles;
  } cases[] = {{{0.6f, 0.6f, 0.6f}, {0, 0, 0}}, {{-0.6f, 0.6f, 0.6f}, {0, 0, 0}}, {{0.6f, -0.6f, -0.6f}, {20, 35, 0}},
               {{-0.6f, -0.6f, -0.6f}, {0, 140, 10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "scale " << c.scale.x << " " << c.scale.y << " " << c.scale.z);
    Shoot(DrawScenario("renderers.yaml"), 0.1, kW, kH,
          [&](World& world) {
            Transform& cube = world.Find("Shown")->transform();
            cube.localScale = c.scale;
            cube.SetLocalEulerAngles(c.angles);
            GameObject* inside = world.Find("Disabled");
            inside->GetComponent<MeshRenderer>()->SetEnabled(true);
            inside->transform().SetPosition({-1, 0, 5});
            inside->transform().localScale = Vec3(0.3f);
          },
          [](World& world, const Picture& p) { EXPECT_EQ(AtWorld(world, p, {-1, 0, 5}), (Rgb{0, 255, 0})); });
  }
}

// A material with a night picture and a light: lit where the surface faces
// the light, the night picture unlit where it faces away (the earth's night side).
TEST(Pictures, ANightPictureShowsWhereTheSurfaceFacesAwayFromTheLight) {
  auto shoot = [](Vec4 lightDirection, const char* night) {
    Rgb seen;
    Shoot(DrawScenario("renderers.yaml"), 0.1, kW, kH,
          [&](World& world) {
            Material& m = world.Find("Shown")->GetComponent<MeshRenderer>()->material;
            m.color = {1, 1, 1, 1};
            m.emission = {0, 0, 0, 1};
            m.textures["_NightTex"] = night;
            m.SetVector("_LightDir", lightDirection);
          },
          [&](World& world, const Picture& p) { seen = AtWorld(world, p, {-1, 0, 5}); });
    return seen;
  };
  // The cube's near face looks back at the camera, along -z: the first light shines onto it.
  const Vec4 onto{0, 0, 1, 0}, behind{0, 0, -1, 0};
  const char *sun = "textures/solar/sun.png", *earth = "textures/solar/earth_night.png";  // yellow; nearly black
  EXPECT_EQ(shoot(onto, sun), (Rgb{255, 255, 255})) << "the day side is lit, whatever the night picture";
  Rgb yellow = shoot(behind, sun), dark = shoot(behind, earth);
  EXPECT_TRUE(yellow.r > 200 && yellow.g > 120 && yellow.b < 140) << "the night side shows its picture: " << yellow;
  EXPECT_LT(dark.r + dark.g + dark.b, 150) << dark;
}

TEST(Pictures, LineDrawerBlendsFromItsStartColourToItsEndColour) {
  Shoot(DrawScenario("lines.yaml"), 0.1, kW, kH, nullptr, [](World& world, const Picture& p) {
    Rgb start = AtWorld(world, p, {-1.15f, 0.02f, 5}), end = AtWorld(world, p, {1.15f, 0.02f, 5});
    Rgb middle = AtWorld(world, p, {0, 0.5f, 5});
    EXPECT_TRUE(start.r > 230 && start.b < 25) << start;
    EXPECT_TRUE(end.b > 230 && end.r < 25) << end;
    EXPECT_TRUE(middle.r > 100 && middle.b > 100) << middle;
    EXPECT_EQ(AtWorld(world, p, {0, -0.5f, 5}), kBlack);  // off the ribbon
  });
}

struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool empty() const { return x1 < 0; }
};

// The bounding box of the picture's bright pixels (white text on black).
Box Bright(const Picture& p, int fromY, int toY) {
  Box b;
  for (int y = fromY; y < toY; ++y)
    for (int x = 0; x < p.width; ++x)
      if (PixelAt(p, x, y).r > 128 && PixelAt(p, x, y).g > 128) {
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
      }
  return b;
}

TEST(Pictures, TextIsDrawnInsideItsLabelAtItsAlignment) {
  // The label's rectangle [240, 760, 600, 400] in a 270 × 480 picture (y down).
  const int left = 60, right = 210, top = 480 - 290, bottom = 480 - 190;
  struct Case {
    TextAnchor anchor;
    int col, row;  // 0 start, 1 middle, 2 end
  } cases[] = {{TextAnchor::UpperLeft, 0, 0}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::LowerRight, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    Shoot(DrawScenario("labels.yaml"), 0.02, kW, kH,
          [&](World& world) { world.Find("Canvas/Label")->GetComponent<Text>()->alignment = c.anchor; },
          [&](World&, const Picture& p) {
            Box b = Bright(p, 0, 480 - 110);  // above the button
            ASSERT_FALSE(b.empty()) << "no text drawn";
            EXPECT_GE(b.x0, left);
            EXPECT_LE(b.x1, right);
            EXPECT_GE(b.y0, top);
            EXPECT_LE(b.y1, bottom);
            int cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
            int thirdW = (right - left) / 3, thirdH = (bottom - top) / 3;
            EXPECT_EQ((cx - left) / thirdW, c.col) << "centre x " << cx;
            EXPECT_EQ((cy - top) / thirdH, c.row) << "centre y " << cy;
          });
  }
}

TEST(Pictures, ButtonsShowTheirNormalPressedSelectedAndDisabledLooks) {
  struct Case {
    const char* scenario;
    bool interactable;
    Rgb look;
  } cases[] = {
      {"labels.yaml", true, {0, 255, 0}},
      {"labels_pressed.yaml", true, {255, 0, 0}},
      {"labels_selected.yaml", true, {0, 245, 0}},
      {"labels.yaml", false, {99, 99, 99}},  // the grey disabled look at half alpha over black
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    Shoot(DrawScenario(c.scenario), 0.1, kW, kH,
          [&](World& world) { world.Find("Canvas/Button")->GetComponent<Button>()->interactable = c.interactable; },
          [&](World& world, const Picture& p) { EXPECT_TRUE(Near(AtScreen(world, p, {540, 300}), c.look, 3)) << AtScreen(world, p, {540, 300}); });
  }
}

TEST(Pictures, ProjectorTextMeshAndParticlesAreDrawn) {
  Shoot(DrawScenario("effects.yaml"), 0.1, kW, kH, nullptr, [](World& world, const Picture& p) {
    EXPECT_TRUE(Near(AtWorld(world, p, {0, -1, 6}), {255, 0, 0})) << "projected spot " << AtWorld(world, p, {0, -1, 6});
    EXPECT_TRUE(Near(AtWorld(world, p, {1.2f, -1, 6}), {255, 255, 255})) << "floor " << AtWorld(world, p, {1.2f, -1, 6});
    EXPECT_TRUE(Near(AtWorld(world, p, {0, -2.5f, 5}), {255, 255, 0}, 40)) << "particles " << AtWorld(world, p, {0, -2.5f, 5});
    // Green glyph pixels around the 3D text's anchor, none far from it.
    int green = 0, stray = 0;
    Camera* camera = Camera::main(world);
    Vec3 anchor = camera->WorldToScreenPoint({0, 2, 5});
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        Rgb c = PixelAt(p, x, y);
        if (!(c.g > 150 && c.r < 80 && c.b < 80)) continue;
        float sx = x * 1080.0f / p.width, sy = (p.height - 1 - y) * 1920.0f / p.height;
        (std::abs(sx - anchor.x) < 300 && std::abs(sy - anchor.y) < 150 ? green : stray)++;
      }
    EXPECT_GT(green, 20);
    EXPECT_EQ(stray, 0);
  });
}

TEST(Pictures, SameScenarioAndMomentGiveTheSamePicture) {
  ShotOptions o;
  o.scenario = DrawScenario("effects.yaml");
  o.at = 0.2;
  o.width = 135;
  o.height = 240;
  o.assetsDir = Assets();
  int status = 0;
  std::string error;
  auto a = TakeShot(o, status, error);
  ASSERT_TRUE(a) << error;
  auto b = TakeShot(o, status, error);
  ASSERT_TRUE(b) << error;
  EXPECT_TRUE(a->rgba == b->rgba);
}

}  // namespace
}  // namespace gemar::testing

namespace gemar::testing {
namespace {

TEST(Pictures, AnUnreadableSpriteIsDrawnPlainAndReported) {
  bool drawn = false;
  RunOptions run;
  run.stopAt = 0.05;
  run.atStop = [&](World& world) {
    world.Find("Canvas/Button")->GetComponent<Image>()->sprite = "textures/no-such-sprite.png";
    std::string error, warnings;
    auto picture = DrawOffscreen(world, 270, 480, 0, Assets(), error, &warnings);
    ASSERT_TRUE(picture) << error;
    drawn = true;
    EXPECT_EQ(AtScreen(world, *picture, {540, 300}), (Rgb{0, 255, 0}));  // white sprite × the green normal look
    EXPECT_NE(warnings.find("no-such-sprite.png"), std::string::npos) << warnings;
  };
  std::ostringstream out, err;
  EXPECT_EQ(RunScenarioFile(DrawScenario("labels.yaml"), run, out, err), 0) << err.str();
  EXPECT_TRUE(drawn);
}

}  // namespace
}  // namespace gemar::testing

namespace gemar::testing {
namespace {

TEST(Pictures, TheScreenKeepsItsAspectInAWiderPicture) {
  // 480 × 480: the 9:16 screen is 270 wide in the middle, dark bars either side.
  Shoot(DrawScenario("renderers.yaml"), 0.1, 480, 480, nullptr, [](World& world, const Picture& p) {
    Rgb bar = PixelAt(p, 40, 240), screen = PixelAt(p, 240, 20);
    EXPECT_TRUE(Near(bar, {18, 18, 20}, 2)) << bar;
    EXPECT_EQ(screen, (Rgb{0, 0, 0}));  // the camera's background colour
    Camera* camera = Camera::main(world);
    Vec3 s = camera->WorldToScreenPoint({-1, 0, 5});  // the green cube, in screen pixels
    int x = 105 + static_cast<int>(s.x * 270 / 1080), y = 479 - static_cast<int>(s.y * 480 / 1920);
    EXPECT_EQ(PixelAt(p, x, y), (Rgb{0, 255, 0}));
  });
}

}  // namespace
}  // namespace gemar::testing
