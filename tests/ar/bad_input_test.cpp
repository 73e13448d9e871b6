// Faulty scenes of the gem's buttons, the visibility behaviours and the
// painter: `gemar check` names the object and the field of each fault, and
// the scene runs anyway, each faulty step skipped with a log line.
#include <gtest/gtest.h>

#include <sstream>

#include "app/lib/checker.h"
#include "platform/ar/virtual_button.h"
#include "platform/render/renderer.h"
#include "tests/app/scenario_files.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

// The checker answers 1 because the fixture has faults. Each expected text is looked up anywhere
// in the output, so neither the order of the lines nor further findings matter to this test.
TEST(GemBadInput, TheCheckerNamesEachObjectAndField) {
  std::ostringstream out;
  EXPECT_EQ(1, CheckScenes(Fixture("gem_checks"), std::string(GEMAR_SOURCE_DIR) + "/assets", out));
  // Each entry starts with the object's full path and goes on with the component, so the same
  // field name on two objects cannot be mistaken.
  const std::string expected[] = {
      "\"ImageTarget\": ARPainter: lineTemplate: \"NotALine\" has no LineRenderer",
      "\"ImageTarget\": vb_anim.MFlock: required field is not set",
      "\"ImageTarget\": vb_anim: releaseDelay is negative",
      "\"ImageTarget/Left\": vButton: delayCycle is negative",
      "\"ImageTarget/Left\": vButton: message: no component of \"ImageTarget/Left\" has the operation \"Explode\"",
      "\"ImageTarget/Left\": vbtn.portal: required field is not set",
      "\"ImageTarget/Left\": vbtn.orb: required field is not set",
      "\"ImageTarget/Left\": vbtn.vb: required field is not set",
      "\"ImageTarget/Left\": vbtn.pressed: required field is not set",
      "\"Orb\": ObjectMouseClick.showObject: required field is not set",
      "\"Orb\": ObjectMouseClick: the object has no collider",
      "\"Parent/Child\": AutoAttach: targetObject: \"Parent\" is this object or above it",
      "\"Timed\": DelayObjectView: DelayTime is negative",
      "\"Timed\": HIdeObjectScript.hideObject: required field is not set",
      "\"Timed\": HIdeObjectScript: seconds is negative",
      "\"Timed\": AutoDisabler: delay is negative",
      "\"Canvas/Panel\": LineSettings.colorSlider: required field is not set",
      "\"Canvas/Panel\": LineSettings.previewImage: required field is not set",
      "\"Canvas/Panel\": LineSettings.sizeSlider: required field is not set",
      "\"Canvas/Panel\": LineSettings.animationToggle: required field is not set",
  };
  // The whole output is printed with a missing line, to show whether the fault went unreported or
  // was only worded differently.
  for (const std::string& line : expected) EXPECT_NE(std::string::npos, out.str().find(line)) << line << "\n" << out.str();
}

TEST(GemBadInput, TheSceneRunsAndEachFaultySkipIsLogged) {
  WorldOptions o = RepoOptions("tests/fixtures/gem_checks");
  TestWorld w(AppRegistry(), o);
  ASSERT_TRUE(w.Load("Scenes/Faults"));
  w.Step();
  // The marker is found before the presses, and lost again near the end, so that the faulty
  // behaviours go through both changes.
  w.Marker(TrackingStatus::Tracked, "ImageTarget", true, {0, 0, 0.3f});
  // Press, release, press: two presses in one run, which is why the message without a receiver and
  // the negative delayCycle are each expected twice below.
  for (bool pressed : {true, false, true}) {
    // Queued reports reach the scene with the next step, so each one gets a frame of its own. The
    // target is left empty and the button is given by name alone.
    w.world.tracker().Queue(VirtualButtonReport{"", "Left", pressed});
    w.Step();
  }
  w.Tap({540, 960});
  // Leaves time for delayed work to come due, so a delay that was wrongly started would show in
  // the checks below.
  w.Wait(2);
  w.Marker(TrackingStatus::NoPose);
  w.Wait(0.5f);
  auto logs = w.Logs();
  // Counts the log lines containing the text. An expected 1 therefore also rules out a fault that
  // logs again in every frame.
  auto logged = [&](const std::string& part) {
    return std::ranges::count_if(logs, [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  EXPECT_EQ(1, logged("lineTemplate \"NotALine\" has no LineRenderer"));
  EXPECT_EQ(1, logged("MFlock is not set"));
  EXPECT_EQ(1, logged("vb is not set"));
  EXPECT_EQ(2, logged("SendMessage Explode has no receiver!")) << "one per press";
  EXPECT_EQ(2, logged("delayCycle -2 is negative"));
  EXPECT_EQ(1, logged("ObjectMouseClick \"Orb\": no collider"));
  EXPECT_EQ(1, logged("not attached"));
  EXPECT_EQ(1, logged("DelayTime -1 is negative"));
  EXPECT_EQ(1, logged("seconds -1 is negative"));
  EXPECT_EQ(0, logged("delay -3 is negative")) << "it starts hidden and was never shown";
  EXPECT_EQ(1, logged("LineSettings \"Canvas/Panel\": colorSlider is not set"));
  // The object has a negative DelayTime and negative seconds. Had either been treated as a delay
  // of zero, the renderer could be off by now.
  EXPECT_TRUE(w.world.Find("Timed", true)->GetComponent<MeshRenderer>()->enabled()) << "a skipped delay hides nothing";
}

}  // namespace
}  // namespace gemar::testing
