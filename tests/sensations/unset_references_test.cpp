// `gemar check` names every required reference a Sensations scene left unset.
#include <gtest/gtest.h>

#include <sstream>

#include "app/lib/checker.h"
#include "tests/app/scenario_files.h"

namespace gemar::testing {
namespace {

// Runs the scene checker over the Sensations fixture and looks in its text output for one message
// per unset required reference, while making sure that the optional ones stay out of it.
TEST(SensationsCheck, UnsetRequiredReferencesAreReported) {
  std::ostringstream out;
  // The result 1 is the checker's answer for a fixture with problems; the messages themselves go
  // to the stream.
  EXPECT_EQ(1, CheckScenes(Fixture("sensations"), std::string(GEMAR_SOURCE_DIR) + "/assets", out));
  // Messages start with the scene file's path, so a match also proves that the right file was
  // named.
  const std::string file = Fixture("sensations") + "/Unset.yaml: ";
  // The search adds this prefix and a closing newline, so a message with extra text after it does
  // not match. Order and further messages are not checked. On failure the missing line and the
  // whole output are printed.
  for (const char* line : {"object \"Cobra Stage\": AnimateCobra.Cobra: required field is not set",
                           "object \"Cobra Stage\": AnimateCobra.btn: required field is not set",
                           "object \"Hive\": AnimateBee.btn: required field is not set",
                           "object \"Hive\": AnimateBee.beeHive: required field is not set",
                           "object \"Mover\": AnimateScreenToGem.gemContentPosition: required field is not set",
                           "object \"Mover\": AnimateScreenToGem.screenPosition: required field is not set",
                           "object \"Mover\": AnimateScreenToGem.spiderBabies: required field is not set",
                           "object \"Info\": AnimateWithInfo.currentText: required field is not set",
                           "object \"Info\": AnimateWithInfo.textInfo: required field is not set",
                           "object \"Helper\": AnimateAutomaticSubObject.animator: required field is not set"})
    EXPECT_NE(std::string::npos, out.str().find(file + line + "\n")) << line << "\n" << out.str();
  // The optional references of AnimateAutomatic are not required.
  EXPECT_EQ(std::string::npos, out.str().find("AnimateAutomatic.")) << out.str();
}

}  // namespace
}  // namespace gemar::testing
