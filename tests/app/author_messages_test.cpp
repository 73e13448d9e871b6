// Messages that help scene authors: the nearest known name for a slip, keys
// given twice, tabs in the indentation, `gemar check` of given files, of files
// the build list does not name, and as JSON, and where several pictures go.
#include <gtest/gtest.h>

#include <sstream>

#include "app/draw/shot.h"
#include "app/lib/checker.h"
#include "app/lib/scenario.h"
#include "platform/core/suggest.h"
#include "tests/app/scenario_files.h"

namespace gemar::testing {
namespace {

// An empty nearest name means that nothing was close enough to suggest. The cases point to one of
// two shared lists, so each word is measured against all the names in its list and not just the
// expected one.
TEST(DidYouMean, SuggestsTheNearestNameOnlyForASlip) {
  const std::vector<std::string> commands = {"run", "play", "shot", "check", "scenes", "track"};
  const std::vector<std::string> fields = {"color", "fontSize", "text", "alignment", "raycastTarget"};
  struct Case {
    const char* word;
    const std::vector<std::string>* known;
    const char* nearest;
  } cases[] = {
      {"rnu", &commands, "run"},          // two letters swapped
      {"chekc", &commands, "check"},      // a swap at the end
      {"sceens", &commands, "scenes"},
      {"Play", &commands, "play"},        // case is no slip at all
      {"colour", &fields, "color"},       // one letter more
      {"fontsize", &fields, "fontSize"},
      {"txt", &fields, "text"},
      {"allignment", &fields, "alignment"},
      {"raycast", &fields, ""},           // too far from raycastTarget
      {"zebra", &commands, ""},
      {"", &commands, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.nearest, NearestName(c.word, *c.known)) << c.word;
  // The suggestion carries its own leading space and brackets and is empty when there is none, so
  // it can be appended to a message without a test for whether a name was found.
  EXPECT_EQ(" (did you mean \"run\"?)", DidYouMean("rnu", commands));
  EXPECT_EQ("", DidYouMean("zebra", commands));
}

// Both misspelt steps must be reported from one parse, so reading goes on after the first fault.
// The size is asserted because the lines after it index the list. The messages are searched rather
// than compared whole, as they begin with the path of the written scenario file.
TEST(DidYouMean, ReachesSceneAndScenarioMessages) {
  std::vector<std::string> errors;
  EXPECT_FALSE(ParseScenario(WriteScenario("steps:\n  - clik: \"Canvas/Go\"\n  - wiat: 1\n"), errors));
  ASSERT_EQ(2u, errors.size());
  EXPECT_NE(std::string::npos, errors[0].find(":2: unknown step \"clik\" (did you mean \"click\"?)")) << errors[0];
  EXPECT_NE(std::string::npos, errors[1].find(":3: unknown step \"wiat\" (did you mean \"wait\"?)")) << errors[1];
}

// Naming the files limits the check to those two. The total of 3 is made up of two repeated keys
// in Twice.yaml and one tab in Tabbed.yaml.
TEST(AuthorMessages, AKeyGivenTwiceNamesBothLinesAndATabIsNamedAsTheCause) {
  std::ostringstream out;
  CheckOptions o;
  o.scenesDir = Fixture("authoring");
  o.assetsDir = std::string(GEMAR_SOURCE_DIR) + "/assets";
  o.files = {Fixture("authoring/Twice.yaml"), Fixture("authoring/Tabbed.yaml")};
  EXPECT_EQ(1, CheckCommand(o, out));
  std::string twice = Fixture("authoring/Twice.yaml");
  EXPECT_NE(std::string::npos, out.str().find(twice + ":4: object \"Canvas\": \"name\" is given twice (first on line 3)"))
      << out.str();
  EXPECT_NE(std::string::npos, out.str().find(twice + ":12: object \"Title\": \"text\" is given twice (first on line 10)"))
      << out.str();
  EXPECT_NE(std::string::npos,
            out.str().find(Fixture("authoring/Tabbed.yaml") + ":3: tabs cannot indent YAML; use spaces"))
      << out.str();
  // The leading newline pins the summary to the start of a line, so a count such as 12 scenes
  // could not match by its last digit.
  EXPECT_NE(std::string::npos, out.str().find("\n2 scenes checked, 3 problems\n")) << out.str();
}

// With no files given, the scenes folder itself is checked. Notes have a total of their own and
// are not added to the problems; the result is 1 because of the problems.
TEST(AuthorMessages, CheckOfTheWholeFolderNotesUnlistedFilesAndChecksThem) {
  std::ostringstream out;
  CheckOptions o;
  o.scenesDir = Fixture("authoring");
  o.assetsDir = std::string(GEMAR_SOURCE_DIR) + "/assets";
  EXPECT_EQ(1, CheckCommand(o, out));
  EXPECT_NE(std::string::npos, out.str().find("Unlisted.yaml: note: not in the build list")) << out.str();
  EXPECT_NE(std::string::npos, out.str().find("Tabbed.yaml:3: tabs cannot indent")) << out.str();
  EXPECT_NE(std::string::npos, out.str().find("\n3 scenes checked, 3 problems, 2 notes\n")) << out.str();
}

// The output is one JSON object per line, closed by a summary object. Quotes inside a message must
// be escaped, which is why the expected text holds a backslash before each quote around color. The
// exit code stays 1, as in the text form.
TEST(AuthorMessages, CheckAsJsonGivesTheFieldsOfEachProblem) {
  std::ostringstream out;
  CheckOptions o;
  o.scenesDir = Fixture("broken");
  o.assetsDir = std::string(GEMAR_SOURCE_DIR) + "/assets";
  o.files = {Fixture("broken/UnknownField.yaml")};
  o.json = true;
  EXPECT_EQ(1, CheckCommand(o, out));
  EXPECT_EQ("{\"kind\": \"problem\", \"file\": \"" + Fixture("broken/UnknownField.yaml") +
                "\", \"line\": 9, \"object\": \"Canvas/Title\", \"field\": \"Text.colour\", \"message\": \"unknown "
                "field (did you mean \\\"color\\\"?)\"}\n{\"kind\": \"summary\", \"scenes\": 1, \"problems\": 1, "
                "\"notes\": 0}\n",
            out.str());
}

// Splits a printed problem line back into its parts. A missing line number becomes 0 and missing
// parts become empty. Names after "template" and "scene" land in object, just as those after
// "object" do. Only a dotted name such as Text.colour is taken as the field: in the last case
// "position:" has no dot and stays in the message.
TEST(AuthorMessages, ProblemLinesSplitIntoTheirParts) {
  struct Case {
    const char* text;
    CheckProblem want;
  } cases[] = {
      {"a.yaml:9: object \"Canvas/Title\": Text.colour: unknown field", {"a.yaml", 9, "Canvas/Title", "Text.colour", "unknown field"}},
      {"a.yaml:5: end of sequence flow not found", {"a.yaml", 5, "", "", "end of sequence flow not found"}},
      {"a.yaml: template \"Ball\": Ball.body: required field is not set", {"a.yaml", 0, "Ball", "Ball.body", "required field is not set"}},
      {"b.yaml:13: scene \"Scenes/NoFile\": no scene file x.yaml", {"b.yaml", 13, "Scenes/NoFile", "", "no scene file x.yaml"}},
      {"c.yaml:2: object \"A\": position: expected [x, y, z]", {"c.yaml", 2, "A", "", "position: expected [x, y, z]"}},
  };
  for (const Case& c : cases) {
    CheckProblem p = ParseProblem(c.text);
    EXPECT_EQ(c.want.file, p.file) << c.text;
    EXPECT_EQ(c.want.line, p.line) << c.text;
    EXPECT_EQ(c.want.object, p.object) << c.text;
    EXPECT_EQ(c.want.field, p.field) << c.text;
    EXPECT_EQ(c.want.message, p.message) << c.text;
  }
}

// The moment goes before the extension, or in place of {at} when the pattern has it. Whole numbers
// are written without decimals, so 2 gives home-2.png. In the last case the dot belongs to the
// folder a.b, so the file has no extension and the moment goes at the end.
TEST(ShotFiles, SeveralMomentsGetOnePictureEach) {
  EXPECT_EQ("shot-1.5.png", ShotFileFor("shot.png", 1.5));
  EXPECT_EQ("out/home-2.png", ShotFileFor("out/home.png", 2));
  EXPECT_EQ("frames/at-0.25s.png", ShotFileFor("frames/at-{at}s.png", 0.25));
  EXPECT_EQ("a.b/shot-3", ShotFileFor("a.b/shot", 3));
}

}  // namespace
}  // namespace gemar::testing
