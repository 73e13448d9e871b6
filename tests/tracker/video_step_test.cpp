// The `video` step of `gemar run` and the tracker's settings files: the same
// video gives the same trace, a bad step is a malformed scenario, a video that
// cannot be played is a failed expectation that says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/lib/runner.h"
#include "app/lib/scenario.h"
#include "platform/ar/camera/tracker_settings.h"

namespace gemar::testing {
namespace {

// These strings build on one another when the program starts, so they must stay in this order:
// kRoot, kFixtures, then kHeader and kTour.
const std::string kRoot = GEMAR_SOURCE_DIR;

const std::string kFixtures = kRoot + "/tests/fixtures/tracker";

// Runs a scenario text written to a file of its own (tests may run side by side).
int RunText(const std::string& name, const std::string& text, std::string& out, std::string& err) {
  std::string file = ::testing::TempDir() + "/" + name + ".yaml";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // runner opens the file. A name used again overwrites the earlier text.
  std::ofstream(file) << text;
  std::ostringstream o, e;
  int code = RunScenarioFile(file, RunOptions{}, o, e);
  out = o.str();
  err = e.str();
  return code;
}

const std::string kHeader =
    "scenes: " + kFixtures + "/scenes\nstart: \"Scenes/Tracker/Gem\"\nfps: 30\nsteps:\n";
const std::string kTour = kFixtures + "/tour.avi";

TEST(VideoStep, TheSameVideoGivesTheSameTrace) {
  std::string text = kHeader + "  - video: " + kTour + "\n  - dump: ImageTarget\n";
  std::string a, b, err;
  ASSERT_EQ(0, RunText("same_a", text, a, err)) << err << a;
  ASSERT_EQ(0, RunText("same_b", text, b, err)) << err;
  EXPECT_EQ(a, b);
  // Equal traces could both be empty, so these two lines also require that the marker was detected
  // on frame 0 and a button was pressed.
  EXPECT_NE(std::string::npos, a.find("video frame=0 status=\"detected\"")) << a;
  EXPECT_NE(std::string::npos, a.find("button=\"Left\" pressed=true")) << a;
}

TEST(VideoStep, MalformedStepsAreErrorsWithTheirLine) {
  struct Case {
    const char* step;
    const char* says;
  };
  const Case cases[] = {
      {"  - video: {target: ImageTarget}\n", "video: needs file"},
      {"  - video: {file: tour.avi, speed: 2}\n", "unknown key \"speed\""},
      {"  - video: no_such_video.avi\n", "video: no file or folder"},
      {"  - video: {file: tour.avi, frames: 0}\n", "video frames"},
  };
  for (const Case& c : cases) {
    std::string out, err;
    // The exit code tells the outcomes apart: 0 for a run that passes, 1 for failed expectations,
    // 2 for a scenario that is malformed.
    EXPECT_EQ(2, RunText("malformed", kHeader + c.step, out, err)) << c.step;
    EXPECT_NE(std::string::npos, err.find(":5: ")) << err;
    EXPECT_NE(std::string::npos, err.find(c.says)) << err;
  }
}

TEST(VideoStep, AVideoThatCannotBePlayedIsAFailedExpectation) {
  std::string dir = ::testing::TempDir();
  // The file exists but has no bytes, so the step gets past the "no file or folder" error and
  // fails only when the video is played.
  std::ofstream(dir + "/empty.avi").close();
  std::ofstream(dir + "/bad_settings.yaml") << "smoothing: maybe\n";
  std::string out, err;
  int code = RunText("unplayable", kHeader + "  - video: " + dir + "/empty.avi\n" + "  - video: {file: " + kTour +
                                       ", settings: " + dir + "/bad_settings.yaml}\n",
                     out, err);
  EXPECT_EQ(1, code);
  EXPECT_NE(std::string::npos, out.find("the video file is empty")) << out;
  EXPECT_NE(std::string::npos, out.find("smoothing: not a valid value")) << out;
  // Both steps must be counted, which shows that the first failure does not end the run. The
  // reasons go to the output, the total to the error stream.
  EXPECT_NE(std::string::npos, err.find("2 expectations failed")) << err;
}

TEST(TrackerSettingsFile, KeysOverrideTheDefaultsAndMistakesAreNamed) {
  std::string file = ::testing::TempDir() + "/tracker.yaml", error;
  std::ofstream(file) << "extendedTracking: false\npositionBeta: 10\nbuttonPressAt: 0.7\n";
  TrackerSettings s;
  ASSERT_TRUE(LoadTrackerSettings(file, s, error)) << error;
  EXPECT_FALSE(s.extendedTracking);
  EXPECT_FLOAT_EQ(10.0f, s.positionBeta);
  EXPECT_FLOAT_EQ(0.7f, s.buttonPressAt);
  // A key the file leaves out keeps its default.
  EXPECT_EQ(TrackerSettings{}.minTrackedInliers, s.minTrackedInliers);
  struct Case {
    const char* text;
    const char* says;
  };
  // In the third case each number is valid alone, but a button would press at 0.2, below its
  // release level of 0.5, so the pair is refused.
  const Case cases[] = {{"extendedTraking: false\n", "unknown tracker setting \"extendedTraking\""},
                        {"frameFeatures: many\n", "frameFeatures: not a valid value"},
                        {"buttonPressAt: 0.2\nbuttonReleaseAt: 0.5\n", "inconsistent tracker settings"},
                        {"[1, 2]\n", "expected a map"}};
  for (const Case& c : cases) {
    std::ofstream(file) << c.text;
    TrackerSettings t;
    EXPECT_FALSE(LoadTrackerSettings(file, t, error)) << c.text;
    EXPECT_NE(std::string::npos, error.find(c.says)) << error;
  }
  EXPECT_FALSE(LoadTrackerSettings(::testing::TempDir() + "/none.yaml", s, error));
  EXPECT_NE(std::string::npos, error.find("cannot read the tracker settings")) << error;
}

}  // namespace
}  // namespace gemar::testing
