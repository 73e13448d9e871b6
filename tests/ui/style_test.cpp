// The style asset: a good file is read whole, a missing one is the built-in
// look, and each kind of malformed file is reported with its file and line
// while the built-in look stays (never a half-read style).
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ui/style.h"
#include "tests/support/temp_folder.h"

namespace gemar::testing {
namespace {

// Puts the given YAML into the test's own folder and hands back its path, so that LoadStyle reads
// a real file. The stream is a temporary: it is closed, and the text is on disk, before the path
// is returned. The tests then judge a load by three things together: the returned bool, the error
// text, and the style compared field by field with a fresh UiStyle{}.
std::string Write(const TempFolder& dir, const std::string& text) {
  std::string path = (dir.path / "style.yaml").string();
  std::ofstream(path) << text;
  return path;
}

// Reads the asset from the source tree, so the result does not depend on the working directory.
// The two family names are pinned here: a font change in assets/style.yaml needs the same change
// in this test.
TEST(Style, TheAppsStyleFileReadsWithoutProblems) {
  UiStyle style;
  std::string error;
  EXPECT_TRUE(LoadStyle(std::string(GEMAR_SOURCE_DIR) + "/assets/style.yaml", style, error)) << error;
  EXPECT_EQ(style.fonts.title, "Comfortaa Bold");
  EXPECT_EQ(style.fonts.body, "Andika");
}

TEST(Style, AFileSetsWhatItNamesAndKeepsTheRest) {
  TempFolder dir;
  UiStyle style;
  std::string error;
  // Three of the four keys sit in nested maps that name only some of their fields. Such a map must
  // be merged, not swapped in whole: blur becomes 4 while offset keeps its default, and a new body
  // font leaves the title font alone.
  ASSERT_TRUE(LoadStyle(Write(dir, "cornerRadius: 12\nshadow: {blur: 4}\npressed: {scale: 0.9}\nfonts: {body: Quicksand}\n"),
                        style, error))
      << error;
  EXPECT_EQ(style.cornerRadius, 12);
  EXPECT_EQ(style.shadow.blur, 4);
  EXPECT_EQ(style.shadow.offset, UiStyle{}.shadow.offset);
  EXPECT_FLOAT_EQ(style.pressed.scale, 0.9f);
  EXPECT_EQ(style.fonts.body, "Quicksand");
  EXPECT_EQ(style.fonts.title, UiStyle{}.fonts.title);
}

TEST(Style, AMissingFileIsTheBuiltInLook) {
  UiStyle style;
  // Spoils the style first, so the test can tell a load that resets it from one that merely
  // returns without touching it. A missing file counts as success: true and an empty error.
  style.cornerRadius = 1;
  std::string error;
  EXPECT_TRUE(LoadStyle("/nowhere/style.yaml", style, error));
  EXPECT_EQ(style.cornerRadius, UiStyle{}.cornerRadius);
  EXPECT_EQ(error, "");
}

TEST(Style, AMalformedFileIsReportedWithItsLineAndTheBuiltInLookStays) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  } cases[] = {
      {"cornerRadius: 10\nshadow: {blur: [1, 2\n", 3, "end of"},  // the YAML reader's own message
      {"cornerRadius: 10\nshadow:\n  colour: [0, 0, 0, 1]\n", 3, "unknown shadow key \"colour\" (known: blur, color, offset)"},
      {"cornerRadius: round\n", 1, "expected a number"},
      {"cornerRadius: 8\npressed:\n  darken: 3\n", 3, "expected a number from 0"},
      {"shadow: {color: [0, 0, 2, 1]}\n", 1, "colour parts run from 0 to 1"},
      {"shadow: {offset: [1, 2, 3]}\n", 1, "expected an offset [x, y]"},
      {"disabled: grey\n", 1, "expected a colour [r, g, b, a]"},
      {"fonts: {title: \"\"}\n", 1, "expected a font family name"},
      {"fonts: Andika\n", 1, "expected a map of fonts"},
      {"- cornerRadius: 4\n", 1, "expected a map of style"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempFolder dir;
    std::string path = Write(dir, c.text);
    UiStyle style;
    std::string error;
    EXPECT_FALSE(LoadStyle(path, style, error));
    // With a start position of 0, rfind tries only the beginning of the string, so this means
    // "starts with". The message has to open with path, line and a colon, as in "style.yaml:3: ".
    EXPECT_EQ(error.rfind(path + ":" + std::to_string(c.line) + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_NE(error.find("the built-in style is used"), std::string::npos) << error;
    EXPECT_EQ(style.cornerRadius, UiStyle{}.cornerRadius) << "nothing of a malformed file is kept";
  }
}

TEST(Style, PressingDarkensByTheStylesAmount) {
  UiStyle style;
  style.pressed.darken = 0.25f;
  // A full press scales the colour parts by 1 - 0.25 = 0.75: 0.8 becomes 0.6 and 0.4 becomes 0.3,
  // while alpha stays at 0.5.
  Color c = style.Press({0.8f, 0.4f, 1, 0.5f}, 1);
  EXPECT_FLOAT_EQ(c.r, 0.6f);
  EXPECT_FLOAT_EQ(c.g, 0.3f);
  EXPECT_FLOAT_EQ(c.a, 0.5f) << "opacity is kept";
  EXPECT_EQ(style.Press({0.8f, 0.4f, 1, 1}, 0), Color(0.8f, 0.4f, 1, 1));
}

}  // namespace
}  // namespace gemar::testing
