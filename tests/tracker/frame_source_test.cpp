// Frame sources and `gemar track`: the kept video plays through with the truth
// it was made with; a damaged picture, an empty file, a missing camera or file
// and a folder without pictures give clear messages, never a crash.
#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/ar/camera/frame_source.h"
#include "platform/ar/camera/synthetic_video.h"
#include "platform/ar/camera/track_session.h"

namespace gemar::testing {
namespace {

// These tests read tour.avi and its truth table from here and write only below TempDir, so the
// fixtures stay as they are.
const std::string kFixtures = std::string(GEMAR_SOURCE_DIR) + "/tests/fixtures/tracker";
const std::string kMarker = std::string(GEMAR_SOURCE_DIR) + "/assets/marker/gem.yaml";

// A file that cannot be opened gives an empty string, not an error. Binary mode keeps line endings
// as they are in the file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A newline at the end adds no empty entry: "a\nb\n" gives two lines, and empty text gives none.
// The tests rely on this to count one report per frame.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Runs the whole command on the kept video and compares report line i with truth row i.
TEST(FrameSource, TheKeptVideoPlaysAndMatchesItsTruth) {
  std::vector<TruthRow> truth;
  std::string error;
  ASSERT_TRUE(LoadTruth(kFixtures + "/tour.truth.csv", truth, error)) << error;
  TrackOptions o;
  o.input = kFixtures + "/tour.avi";
  o.marker = kMarker;
  o.jsonl = true;
  std::ostringstream out, err;
  ASSERT_EQ(0, RunTrack(o, out, err)) << err.str();
  auto lines = Lines(out.str());
  // Must stop the test on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(truth.size(), lines.size());
  // The first find is reported as detected, not tracked, which is why the loop below leaves frame
  // 0 out of its tracked check.
  EXPECT_NE(std::string::npos, lines[0].find("\"status\": \"detected\"")) << lines[0];
  for (size_t i = 0; i < lines.size(); ++i) {
    bool finger = truth[i].finger == "Left";
    // A marker partly in view, say visible = 0.5, meets neither this condition nor the one for
    // no_pose, so its status is left open.
    if (truth[i].truth.visible >= 0.999f && i > 0) {
      EXPECT_NE(std::string::npos, lines[i].find("\"tracked\"")) << lines[i];
    }
    if (truth[i].truth.visible <= 0) {
      EXPECT_NE(std::string::npos, lines[i].find("\"no_pose\"")) << lines[i];
    }
    // Checked one way only: a finger on Left must press the button, while frames without that
    // finger are not checked for a released one.
    if (finger) {
      EXPECT_NE(std::string::npos, lines[i].find("\"Left\": true")) << lines[i];
    }
  }
  // The same file prints the same bytes.
  std::ostringstream again;
  ASSERT_EQ(0, RunTrack(o, again, err));
  EXPECT_EQ(out.str(), again.str());
}

TEST(FrameSource, ADamagedPictureInAFolderIsReportedAndPlayGoesOn) {
  std::string dir = ::testing::TempDir() + "/frames";
  // Pictures left by an earlier run would be played as extra frames and upset the counts below.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  FrameSource video;
  std::string error, problem;
  ASSERT_TRUE(video.OpenFile(kFixtures + "/tour.avi", error)) << error;
  cv::Mat frame;
  // Doubling the index writes frame_0, frame_2 and frame_4, which leaves the name frame_1 free for
  // the damaged picture between the first two. The count is tested before Read, so no fourth frame
  // is taken from the video.
  for (int i = 0; i < 3 && video.Read(frame, problem) == FrameSource::Next::Frame; ++i)
    cv::imwrite(dir + "/frame_" + std::to_string(i * 2) + ".png", frame);
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the folder is opened.
  std::ofstream(dir + "/frame_1.png") << "not a picture at all";
  std::ofstream(dir + "/notes.txt") << "ignored";

  FrameSource folder;
  ASSERT_TRUE(folder.OpenFolder(dir, error)) << error;
  std::vector<std::string> seen;
  // Only End stops the loop; a picture that cannot be read is an entry like the others. Cutting
  // the message at the file name drops the temporary folder's path, which differs between
  // machines. A message without that name makes substr throw, which also fails the test.
  for (FrameSource::Next n; (n = folder.Read(frame, problem)) != FrameSource::Next::End;)
    seen.push_back(n == FrameSource::Next::Frame ? "frame" : problem.substr(problem.find("frame_1.png")));
  // Five files give four entries in the order of their names: notes.txt is passed over without a
  // report.
  EXPECT_EQ((std::vector<std::string>{"frame", "frame_1.png: cannot read the picture (damaged or not a picture)",
                                      "frame", "frame"}),
            seen);

  TrackOptions o;
  o.input = dir;
  o.marker = kMarker;
  std::ostringstream out, err;
  // A damaged picture does not change the exit code. It keeps its own output line, so four
  // pictures give four lines and frame_1 is lines[1].
  EXPECT_EQ(0, RunTrack(o, out, err)) << err.str();
  auto lines = Lines(out.str());
  ASSERT_EQ(4u, lines.size());
  EXPECT_NE(std::string::npos, lines[1].find("no_pose problem=")) << lines[1];
}

TEST(FrameSource, WhatCannotBeOpenedSaysWhy) {
  std::string dir = ::testing::TempDir() + "/empty_sources";
  // Creates the parent folder too, and does nothing if both exist. The folder must stay empty for
  // its case below.
  std::filesystem::create_directories(dir + "/nothing");
  std::ofstream(dir + "/empty.avi").close();
  // Has content, so it gets past the check for an empty file and fails only when it is opened as a
  // video.
  std::ofstream(dir + "/junk.avi") << std::string(4096, 'x');
  // The file and folder cases set camera to -1; the last case asks for a camera by index instead.
  struct Case {
    std::string input;
    int camera;
    std::string says;
  };
  const Case cases[] = {
      {dir + "/empty.avi", -1, "the video file is empty"},
      {dir + "/junk.avi", -1, "cannot open the video"},
      {dir + "/missing.avi", -1, "no such video file"},
      {dir + "/nothing", -1, "no pictures"},
      {"", 97, "no camera at index 97"},
  };
  for (const Case& c : cases) {
    TrackOptions o;
    o.input = c.input;
    o.camera = c.camera;
    o.marker = kMarker;
    std::ostringstream out, err;
    EXPECT_EQ(2, RunTrack(o, out, err)) << c.says;
    EXPECT_NE(std::string::npos, err.str().find(c.says)) << err.str();
    // The reason goes to the error stream alone, so whoever reads the reports gets no stray line.
    EXPECT_TRUE(out.str().empty());
  }
}

TEST(FrameSource, TextLinesCarryStatusPoseAndButtons) {
  TrackOptions o;
  o.input = kFixtures + "/tour.avi";
  o.marker = kMarker;
  // Four frames are the fewest that reach lines[3], where the pressed button is checked.
  o.maxFrames = 4;
  std::ostringstream out, err;
  ASSERT_EQ(0, RunTrack(o, out, err)) << err.str();
  auto lines = Lines(out.str());
  ASSERT_EQ(4u, lines.size());
  // Position 0 means the line must begin with this text, not just contain it: frame number 1, then
  // its time, 1/30 s rounded to 0.033.
  EXPECT_EQ(0u, lines[1].find("1 0.033 tracked position=(")) << lines[1];
  EXPECT_NE(std::string::npos, lines[3].find("buttons=Left:pressed,Middle:released,Right:released")) << lines[3];
}

// A calibration file that cannot be used is a clear error naming the file and
// the field (exit 2), before any frame is tracked.
TEST(FrameSource, ABadCalibrationFileNamesTheFileAndField) {
  std::string dir = ::testing::TempDir() + "/calibrations";
  std::filesystem::create_directories(dir);
  // Left open after the bracket on purpose: each user adds its numbers, the closing bracket and
  // any further fields.
  const std::string matrix = "camera_matrix: !!opencv-matrix\n  rows: 3\n  cols: 3\n  dt: d\n  data: [";
  struct Case {
    const char* name;
    std::string text;
    std::string says;
  };
  // Most cases start from one usable camera, 320 x 240 with focal length 277 and centre (160,
  // 120), and spoil one thing, so the expected message can have only one cause. "focal", for
  // example, puts 0 in place of the first 277.
  const Case cases[] = {
      {"malformed", "%YAML:1.0\ncamera_matrix: [1, 2\n", "cannot read the calibration file"},
      {"no_matrix", "%YAML:1.0\nimage_width: 320\nimage_height: 240\n", "camera_matrix: missing"},
      {"not_three", "%YAML:1.0\nimage_width: 320\nimage_height: 240\ncamera_matrix: !!opencv-matrix\n  rows: 2\n  cols: 2\n  dt: d\n  data: [1, 0, 0, 1]\n",
       "camera_matrix: must be a 3 x 3 matrix"},
      // OpenCV read cols that are not a number as a size of gigabytes.
      {"text_cols", "%YAML:1.0\nimage_width: 320\nimage_height: 240\ncamera_matrix: !!opencv-matrix\n  rows: 3\n  cols: row3\n  dt: d\n  data: [1, 0, 0, 0, 1, 0, 0, 0, 1]\n",
       "camera_matrix: must be a 3 x 3 matrix"},
      {"focal", "%YAML:1.0\nimage_width: 320\nimage_height: 240\n" + matrix + "0, 0, 160, 0, 277, 120, 0, 0, 1]\n",
       "camera_matrix: the focal lengths must be positive"},
      {"width", "%YAML:1.0\nimage_width: -320\nimage_height: 240\n" + matrix + "277, 0, 160, 0, 277, 120, 0, 0, 1]\n",
       "image_width: must be positive"},
      {"lens", "%YAML:1.0\nimage_width: 320\nimage_height: 240\n" + matrix +
                   "277, 0, 160, 0, 277, 120, 0, 0, 1]\ndistortion_coefficients: !!opencv-matrix\n  rows: 1\n  cols: 3\n  dt: d\n  data: [0.1, 0, 0]\n",
       "distortion_coefficients: must hold 4, 5, 8, 12 or 14 numbers"},
      {"no_fields", "%YAML:1.0\n<opencv_storage></opencv_storage>\n", "cannot read the calibration file: it holds no fields"},
      {"data_short", "%YAML:1.0\nimage_width: 320\nimage_height: 240\n" + matrix + "277, 0, 160, 0, 277, 120]\n",
       "camera_matrix: must be a 3 x 3 matrix"},
      {"data_text", "%YAML:1.0\nimage_width: 320\nimage_height: 240\n" + matrix + "277, 0, 160, 0, x, 120, 0, 0, 1]\n",
       "camera_matrix: must be a 3 x 3 matrix"},
      // A damaged file on which OpenCV's own parser never returned.
      {"parser_hang", ReadFile(std::string(GEMAR_SOURCE_DIR) + "/tests/fuzz/regressions/calibration/ParserHang.yaml"),
       "cannot read the calibration file"},
      // The tour video is 320 x 240: a calibration for 640 x 480 is the same camera, scaled; 320 x 180 is not.
      {"shape", "%YAML:1.0\nimage_width: 320\nimage_height: 180\n" + matrix + "277, 0, 160, 0, 277, 90, 0, 0, 1]\n",
       "image_width, image_height: the calibration is for 320 x 180 pictures, the video's are 320 x 240"},
  };
  for (const Case& c : cases) {
    // One file per case, named after it, so that the path in the message also shows which file was
    // read.
    std::string file = dir + "/" + c.name + ".yml";
    std::ofstream(file) << c.text;
    TrackOptions o;
    o.input = kFixtures + "/tour.avi";
    o.marker = kMarker;
    o.calibration = file;
    std::ostringstream out, err;
    EXPECT_EQ(2, RunTrack(o, out, err)) << c.name;
    // Path, colon and reason are searched for as one string, so a message with the right reason
    // but without the file in front of it fails.
    EXPECT_NE(std::string::npos, err.str().find(file + ": " + c.says)) << c.name << ": " << err.str();
    EXPECT_TRUE(out.str().empty()) << c.name;
  }
  // The same camera at twice the size, in OpenCV's YAML and in its JSON form.
  const std::pair<const char*, std::string> usable[] = {
      {"scaled.yml", "%YAML:1.0\n---\nimage_width: 640\nimage_height: 480\n" + matrix + "554, 0, 320, 0, 554, 240, 0, 0, 1]\n"},
      {"scaled.json", R"({"image_width": 640, "image_height": 480, "camera_matrix": {"type_id": "opencv-matrix", "rows": 3,
          "cols": 3, "dt": "d", "data": [554, 0, 320, 0, 554, 240, 0, 0, 1]}})"},
  };
  // Doubling the picture doubles the focal length and centre as well: 277, 160 and 120 become 554,
  // 320 and 240. The shape stays 4:3, so the calibration fits the 320 x 240 video after scaling.
  for (const auto& [name, text] : usable) {
    std::string file = dir + "/" + name;
    std::ofstream(file) << text;
    TrackOptions o;
    o.input = kFixtures + "/tour.avi";
    o.marker = kMarker;
    o.calibration = file;
    o.maxFrames = 2;
    std::ostringstream out, err;
    EXPECT_EQ(0, RunTrack(o, out, err)) << name << ": " << err.str();
  }
}

// Frames that change size midway are reported on the frame where they do, and
// tracking goes on.
TEST(FrameSource, FramesThatChangeSizeAreReported) {
  std::string dir = ::testing::TempDir() + "/resized";
  // Leftover pictures would add frames and shift the one on which the size changes.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  FrameSource video;
  std::string error, problem;
  ASSERT_TRUE(video.OpenFile(kFixtures + "/tour.avi", error)) << error;
  cv::Mat frame;
  for (int i = 0; i < 4 && video.Read(frame, problem) == FrameSource::Next::Frame; ++i) {
    // This shares the pixels with frame. The resize below needs a larger buffer and allocates its
    // own, so frame is not overwritten.
    cv::Mat picture = frame;
    // Frames 0 and 1 stay 320 x 240; frames 2 and 3 become 640 x 480, so the size changes once, at
    // frame 2.
    if (i >= 2) cv::resize(frame, picture, {frame.cols * 2, frame.rows * 2});
    cv::imwrite(dir + "/frame_" + std::to_string(i) + ".png", picture);
  }
  TrackOptions o;
  o.input = dir;
  o.marker = kMarker;
  std::ostringstream out, err;
  EXPECT_EQ(0, RunTrack(o, out, err)) << err.str();
  auto lines = Lines(out.str());
  ASSERT_EQ(4u, lines.size()) << out.str();
  EXPECT_NE(std::string::npos, lines[2].find("problem=\"the frames changed size from 320 x 240 to 640 x 480\"")) << lines[2];
  // Frame 3 has the same size as frame 2, so it shows that tracking recovers after the change.
  EXPECT_NE(std::string::npos, lines[3].find("tracked")) << lines[3];
}

}  // namespace
}  // namespace gemar::testing
