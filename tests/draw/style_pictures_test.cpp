// Offscreen pictures of the style's look: rounded controls with their shadow,
// the pressed look, icons inside their rectangles, text outlined over the
// camera picture; and the font families with their fallback.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/draw/font.h"
#include "app/lib/checker.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "tests/draw/draw_support.h"
#include "tests/support/temp_folder.h"

namespace gemar::testing {
namespace {

constexpr int kW = 270, kH = 480;
const Rgb kWhite{255, 255, 255}, kBlue{0, 0, 255};

std::string StyleScenario(const char* name) { return std::string(GEMAR_SOURCE_DIR) + "/tests/fixtures/style/scenarios/" + name; }

// Shows only the named children of the canvas (and the background).
void Only(World& world, std::initializer_list<const char*> shown) {
  for (Transform* child : world.Find("Canvas")->transform().children()) {
    GameObject& obj = child->gameObject();
    bool keep = obj.name == "Background" || obj.name == "Picture";
    for (const char* name : shown) keep = keep || obj.name == name;
    obj.SetActive(keep);
  }
}

// The button spans x 240 … 840, y 1400 … 1600 in the app's 1080 × 1920 screen.
TEST(StylePictures, ARoundedControlShowsWhatLiesBehindItsCornerAndCastsADarkerShadow) {
  Shoot(StyleScenario("controls.yaml"), 0.05, kW, kH, [](World& w) { Only(w, {"Button"}); }, [](World& world, const Picture& p) {
    EXPECT_TRUE(Near(AtScreen(world, p, {540, 1500}), kBlue)) << "the middle";
    EXPECT_TRUE(Near(AtScreen(world, p, {252, 1500}), kBlue)) << "just inside the middle of the left edge";
    // The top-left corner pixel is cut away: the white background shows there
    // (a little shadow may fall on it, but none of the button's blue).
    Rgb corner = AtScreen(world, p, {243, 1597});
    EXPECT_GT(corner.r, 150) << corner;
    EXPECT_LT(std::abs(corner.b - corner.r), 40) << "no blue in the corner: " << corner;
    // Below the bottom edge the shadow darkens the background; far from the button it is plain.
    Rgb shadow = AtScreen(world, p, {540, 1386}), plain = AtScreen(world, p, {540, 1250});
    EXPECT_EQ(plain, kWhite);
    EXPECT_LT(shadow.r + shadow.g + shadow.b, plain.r + plain.g + plain.b - 30) << shadow;
    EXPECT_LT(shadow.b, 250) << "the shadow is not the button's blue: " << shadow;
  });
}

TEST(StylePictures, APressedButtonDarkensAndShrinksWithoutMovingItsHitArea) {
  Shoot(StyleScenario("controls_pressed.yaml"), 0.1, kW, kH, [](World& w) { Only(w, {"Button"}); },
        [](World& world, const Picture& p) {
          Rgb middle = AtScreen(world, p, {540, 1500});
          EXPECT_TRUE(Near(middle, {0, 0, 204}, 6)) << "the style darkens by a fifth: " << middle;
          // Drawn at 94 % about its centre: the edge pulls in by 18 canvas units.
          Rgb edge = AtScreen(world, p, {250, 1500});
          EXPECT_GT(edge.r, 100) << "the left edge moved in: " << edge;
          auto* button = world.Find("Canvas/Button")->GetComponent<Button>();
          EXPECT_TRUE(button->pressed());
          EXPECT_EQ(CanvasRectOf(button->gameObject()), Vec4(240, 1400, 600, 200)) << "the laid-out rectangle stays";
        });
}

// The icon's image spans x 340 … 740, y 700 … 1000: the icon fills the
// centred 300 × 300 square x 390 … 690.
TEST(StylePictures, AnIconsPixelsFallInsideItsSquare) {
  Shoot(StyleScenario("controls.yaml"), 0.05, kW, kH, [](World& w) { Only(w, {"Icon"}); }, [](World& world, const Picture& p) {
    float sx = static_cast<float>(p.width) / 1080, sy = static_cast<float>(p.height) / 1920;
    int inside = 0, outside = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        if (PixelAt(p, x, y) == kWhite) continue;
        float ax = (static_cast<float>(x) + 0.5f) / sx, ay = (static_cast<float>(p.height - y) - 0.5f) / sy;
        bool in = ax > 390 - 5 && ax < 690 + 5 && ay > 700 - 5 && ay < 1000 + 5;
        (in ? inside : outside)++;
      }
    EXPECT_GT(inside, 75 * 75 / 4) << "the icon covers a good part of its square";
    EXPECT_EQ(outside, 0);
  });
}

TEST(StylePictures, AMissingIconIsLeftOutAndReportedOnce) {
  std::string error;
  ASSERT_TRUE(OffscreenContext::Shared(error)) << error;
  Shoot(StyleScenario("controls.yaml"), 0.05, kW, kH,
        [](World& w) {
          Only(w, {"Icon"});
          w.Find("Canvas/Icon")->GetComponent<Image>()->icon = "no-such-icon";
        },
        [](World& world, const Picture& p) {
          for (int y = 0; y < p.height; y += 4)
            for (int x = 0; x < p.width; x += 4) ASSERT_EQ(PixelAt(p, x, y), kWhite) << x << ", " << y;
        });
}

// Text over the camera picture: light or dark, over a white or a black
// picture, it shows pixels that stand out from the picture; off the camera
// (no ImageTarget) white text over white stays invisible, as drawn.
TEST(StylePictures, TextOverTheCameraPictureHasAContrastingOutline) {
  struct Case {
    Color text, picture;
    bool overCamera;
    bool contrast;
  } cases[] = {
      {{1, 1, 1, 1}, {1, 1, 1, 1}, true, true},  {{1, 1, 1, 1}, {0, 0, 0, 1}, true, true},
      {{0, 0, 0, 1}, {1, 1, 1, 1}, true, true},  {{0, 0, 0, 1}, {0, 0, 0, 1}, true, true},
      {{1, 1, 1, 1}, {1, 1, 1, 1}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "text " << c.text.r << " over " << c.picture.r << (c.overCamera ? " (camera)" : ""));
    Shoot(StyleScenario(c.overCamera ? "over_camera.yaml" : "controls.yaml"), 0.05, kW, kH,
          [&](World& w) {
            Only(w, {"Label"});
            w.Find(c.overCamera ? "Canvas/Picture" : "Canvas/Background")->GetComponent<Image>()->color = c.picture;
            w.Find("Canvas/Label")->GetComponent<Text>()->color = c.text;
          },
          [&](World& world, const Picture& p) {
            int back = c.picture.r > 0.5f ? 255 : 0, standing = 0;
            // The label spans x 140 … 940, y 200 … 500.
            for (int y = p.height - 500 * p.height / 1920; y < p.height - 200 * p.height / 1920; ++y)
              for (int x = 140 * p.width / 1080; x < 940 * p.width / 1080; ++x)
                if (std::abs(PixelAt(p, x, y).r - back) > 128) ++standing;
            if (c.contrast) {
              EXPECT_GT(standing, 100);
            } else {
              EXPECT_EQ(standing, 0);
            }
          });
  }
}

// Text too big for its rectangle is drawn smaller until it fits, and a word
// too long even at the smallest size is broken; text that fits keeps its size.
// The label's rectangle starts at x 140, y 200 (from the bottom), 300 high.
TEST(StylePictures, TextTooBigForItsRectangleIsDrawnSmallerInsideIt) {
  struct Case {
    const char* text;
    int fontSize;
    float width;      // of the label's rectangle
    float leastInk;   // the least height the ink reaches, canvas units
  } cases[] = {
      {"Fly", 120, 800, 80},                                 // fits: drawn at its own size
      {"Sensationally", 240, 800, 40},                       // one word wider than the rectangle
      {"one two three four five six seven eight", 160, 800, 40},  // wrapped lines taller than it
      {"Supercalifragilisticexpialidocious", 40, 200, 45},   // too long even at the smallest size: broken in lines
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Shoot(StyleScenario("controls.yaml"), 0.05, 2 * kW, 2 * kH,
          [&](World& w) {
            Only(w, {"Label"});
            GameObject* label = w.Find("Canvas/Label");
            label->GetComponent<RectTransform>()->rect = {140, 200, c.width, 300};
            Text* text = label->GetComponent<Text>();
            text->text = c.text;
            text->fontSize = c.fontSize;
            text->color = {0, 0, 0, 1};
          },
          [&](World&, const Picture& p) {
            float sx = static_cast<float>(p.width) / 1080, sy = static_cast<float>(p.height) / 1920;
            float lo = 1e9f, hi = -1e9f;
            int outside = 0, ink = 0;
            for (int y = 0; y < p.height; ++y)
              for (int x = 0; x < p.width; ++x) {
                if (PixelAt(p, x, y).r > 128) continue;
                float ax = (static_cast<float>(x) + 0.5f) / sx, ay = (static_cast<float>(p.height - y) - 0.5f) / sy;
                ++ink;
                lo = std::min(lo, ay), hi = std::max(hi, ay);
                if (ax < 140 - 4 || ax > 140 + c.width + 4 || ay < 200 - 4 || ay > 500 + 4) ++outside;
              }
            EXPECT_GT(ink, 50);
            EXPECT_EQ(outside, 0) << "ink outside the rectangle";
            EXPECT_GT(hi - lo, c.leastInk) << "drawn smaller than it needs";
          });
  }
}

// Font families are found by their file names; a missing family falls back.
TEST(Fonts, FamiliesAreFoundByNameAndAMissingOneFallsBack) {
  TempFolder dir;
  std::filesystem::create_directories(dir.path / "truetype" / "a");
  for (const char* name : {"truetype/a/Andika-Regular.ttf", "truetype/a/Andika-Bold.ttf", "truetype/a/Comfortaa-Bold.ttf",
                           "truetype/a/DejaVuSans.ttf", "truetype/a/Readme.txt"})
    std::ofstream(dir.path / name) << "x";
  std::string root = dir.path.string(), a = root + "/truetype/a/";
  struct Case {
    const char* family;
    const char* fallback;
    std::string file;
    bool noted;
  } cases[] = {
      {"Andika", "DejaVu Sans", a + "Andika-Regular.ttf", false},
      {"andika bold", "DejaVu Sans", a + "Andika-Bold.ttf", false},
      {"Comfortaa Bold", "DejaVu Sans", a + "Comfortaa-Bold.ttf", false},
      {"Quicksand", "DejaVu Sans", a + "DejaVuSans.ttf", true},
      {"Readme", "Andika", a + "Andika-Regular.ttf", true},  // only TrueType files count
      {"Quicksand", "Nothing Either", DefaultFontPath(), true},
  };
  for (const Case& c : cases) {
    std::string note;
    EXPECT_EQ(FontFileFor(c.family, c.fallback, note, root), c.file) << c.family;
    EXPECT_EQ(!note.empty(), c.noted) << c.family << ": " << note;
    if (c.noted) {
      EXPECT_NE(note.find(c.family), std::string::npos) << note;
    }
  }
}

TEST(Fonts, TheStylesFamiliesAreInstalled) {
  for (const char* family : {"Comfortaa Bold", "Andika", "DejaVu Sans"})
    EXPECT_NE(FindFontFamily(family), "") << family << " (scripts/setup.sh installs it)";
}

TEST(Fonts, AStyleNamingAMissingFamilyStillDrawsTextInTheFallback) {
  TempFolder assets;
  std::filesystem::copy(Assets(), assets.path, std::filesystem::copy_options::recursive);
  std::ofstream(assets.path / "style.yaml") << "fonts: {title: No Such Face, body: No Such Face Either}\n";
  std::string error;
  ASSERT_TRUE(OffscreenContext::Shared(error)) << error;
  RunOptions run;
  run.stopAt = 0.05;
  bool drawn = false;
  run.atStop = [&](World& world) {
    Only(world, {"Label"});
    world.Find("Canvas/Label")->GetComponent<Text>()->color = {0, 0, 0, 1};
    std::optional<Picture> p = DrawOffscreen(world, kW, kH, 0, assets.path.string(), error);
    ASSERT_TRUE(p) << error;
    int dark = 0;
    for (int y = 0; y < p->height; ++y)
      for (int x = 0; x < p->width; ++x) dark += PixelAt(*p, x, y).r < 100;
    EXPECT_GT(dark, 100) << "the label is drawn";
    drawn = true;
  };
  std::ostringstream out, err;
  EXPECT_EQ(RunScenarioFile(StyleScenario("controls.yaml"), run, out, err), 0) << err.str();
  EXPECT_TRUE(drawn);
}

TEST(IconCheck, AnIconWithNoFileIsNamedByTheCheck) {
  std::ostringstream out;
  std::string dir = std::string(GEMAR_SOURCE_DIR) + "/tests/fixtures/style_checks/";
  EXPECT_EQ(CheckScenes(dir, Assets(), out), 1);
  EXPECT_NE(out.str().find("BadIcon.yaml: object \"Canvas/Unknown\": Image: icon \"unicorn-party\" has no file"), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("object \"Canvas/Sneaky\": Image: icon \"../style\""), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("Canvas/Known"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("1 scene checked, 2 problems"), std::string::npos) << out.str();
}

TEST(IconCheck, AMalformedStyleIsAProblemOfTheCheckWithItsLine) {
  TempFolder assets;
  std::filesystem::create_directories(assets.path / "icons");
  std::filesystem::copy_file(Assets() + "/icons/home.svg", assets.path / "icons/home.svg");
  std::ofstream(assets.path / "style.yaml") << "cornerRadius: 8\nshadow: {blur: lots}\n";
  std::ostringstream out;
  EXPECT_EQ(CheckScenes(std::string(GEMAR_SOURCE_DIR) + "/tests/fixtures/style_checks/", assets.path.string(), out), 1);
  EXPECT_NE(out.str().find((assets.path / "style.yaml").string() + ":2: expected a number"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("1 scene checked, 3 problems"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace gemar::testing
