// `gemar check`: a clean folder passes; the broken fixture lists every fault
// with its file and line; required fields and the types' own rules are
// reported through the check context (on a test type with such rules).
#include <gtest/gtest.h>

#include <sstream>

#include "app/lib/checker.h"
#include "platform/reflect/bind.h"
#include "platform/register.h"
#include "tests/app/scenario_files.h"

namespace gemar::testing {
namespace {

std::string Assets() { return std::string(GEMAR_SOURCE_DIR) + "/assets"; }

// The output is compared whole, so a stray note or warning for a clean folder fails the test as
// well.
TEST(Checker, CleanFolderPasses) {
  std::ostringstream out;
  EXPECT_EQ(CheckScenes(Fixture("app"), Assets(), out), 0) << out.str();
  EXPECT_EQ(out.str(), "2 scenes checked, 0 problems\n");
}

// Each message is searched for on its own, so the order of the list does not matter here. The
// total of 11 equals the number of expected lines and so catches an extra problem that the
// searches would miss. The build list's entry without a file and its repeated entry add problems
// but no scenes, which leaves 9 scenes.
TEST(Checker, BrokenFolderListsEveryProblemWithFileAndLine) {
  std::ostringstream out;
  EXPECT_EQ(CheckScenes(Fixture("broken"), Assets(), out), 1);
  std::string dir = Fixture("broken") + "/";
  const std::string expected[] = {
      dir + "BadYaml.yaml:5: end of sequence flow not found",
      dir + "UnknownComponent.yaml:5: object \"Ghost\": unknown component type \"Teleporter\"",
      dir + "UnknownField.yaml:9: object \"Canvas/Title\": Text.colour: unknown field (did you mean \"color\"?)",
      dir + "WrongType.yaml:9: object \"Canvas/Title\": Text.fontSize: expected a whole number, found \"big\"",
      dir + "BadRef.yaml:12: object \"Canvas/Go\": Button.onClick: no object at \"Nowhere/Sparks\"",
      dir + "BadTemplate.yaml:6: no template named \"Dragon\"",
      dir + "SelfTemplate.yaml:9: object \"Russian Doll\": template \"Russian Doll\" contains itself",
      dir + "BadListener.yaml:15: object \"Canvas/Go\": Button.onClick: no component of \"Sparks\" has the operation "
            "\"Explode\"",
      dir + "MissingAsset.yaml:5: object \"Music\": AudioSource.clip: missing asset \"audio/no-such-tune.wav\"",
      dir + "build.yaml:13: scene \"Scenes/NoFile\": no scene file " + dir + "NoFile.yaml",
      dir + "build.yaml:14: scene \"Scenes/UnknownField\" is listed twice (first at build index 2)",
  };
  // The newline added to each line makes the match reach the end of the message, so text trailing
  // after it would fail.
  for (const std::string& line : expected) EXPECT_NE(out.str().find(line + "\n"), std::string::npos) << line << "\n" << out.str();
  EXPECT_NE(out.str().find("\n9 scenes checked, 11 problems\n"), std::string::npos) << out.str();
}

// An unreadable build list must give 1 even though no scene was checked; otherwise a mistyped
// folder would pass as clean.
TEST(Checker, MissingBuildListIsAProblem) {
  std::ostringstream out;
  EXPECT_EQ(CheckScenes("/nowhere/scenes", Assets(), out), 1);
  EXPECT_NE(out.str().find("/nowhere/scenes/build.yaml: cannot read the build list"), std::string::npos);
  EXPECT_NE(out.str().find("0 scenes checked, 1 problem\n"), std::string::npos);
}

// A component with a required reference, a scene it names and a next control.
class Probe : public Behaviour {
 public:
  Handle<GameObject> target;
  std::string next;
  bool goesForward = false;
  static void Bind(TypeBuilder<Probe>& t) {
    t.Base<Behaviour>()
        .Required("target", &Probe::target)
        .Field("next", &Probe::next)
        .Field("goesForward", &Probe::goesForward)
        .Check([](const Probe& p, CheckContext& ctx) {
          // An empty next is skipped, so leaving the scene name unset is allowed; only a name that
          // is filled in has to be in the build list.
          if (!p.next.empty() && !ctx.SceneExists(p.next)) ctx.Problem(p, "scene \"" + p.next + "\" is not in the build list");
          // Build indices start at 0, so the last scene has index count - 1. With two scenes,
          // index 0 gives 1 >= 2 and passes, while index 1 gives 2 >= 2 and is reported.
          if (p.goesForward && ctx.BuildIndex() + 1 >= ctx.BuildCount())
            ctx.Problem(p, "no scene after build index " + std::to_string(ctx.BuildIndex()));
        });
  }
};

// Probe is added to a registry of the test's own, next to the platform types, and that registry is
// handed to the checker. The exact comparison also fixes the order: scenes in turn, a missing
// required field before the type's own rule for the same object, and objects before templates. A
// template's fault is listed under the template's name.
TEST(Checker, RequiredFieldsAndTypeRules) {
  TypeRegistry registry;
  RegisterPlatform(registry);
  registry.Add<Probe>("Probe");
  std::ostringstream out;
  EXPECT_EQ(CheckScenes(Fixture("app_checks"), Assets(), out, registry), 1);
  std::string first = Fixture("app_checks") + "/First.yaml: ";
  std::string last = Fixture("app_checks") + "/Last.yaml: ";
  EXPECT_EQ(out.str(), first + "object \"Lost\": Probe.target: required field is not set\n" + first +
                           "object \"Lost\": Probe: scene \"Nowhere\" is not in the build list\n" + first +
                           "template \"Model\": Probe.target: required field is not set\n" + last +
                           "object \"Exit\": Probe: no scene after build index 1\n"
                           "2 scenes checked, 4 problems\n");
}

}  // namespace
}  // namespace gemar::testing
