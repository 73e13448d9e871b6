// Frame sources and `gemar track`: the kept video plays through with the truth
// it was made with; a damaged picture, an empty file, a missing camera or file
// and a folder without pictures give clear messages, never a crash.
#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ar/camera/frame_source.h"
#include "platform/ar/camera/synthetic_video.h"
#include "platform/ar/camera/track_session.h"

namespace gemar::testing {
namespace {

const std::string kFixtures = std::string(GEMAR_SOURCE_DIR) + "/tests/fixtures/tracker";
const std::string kMarker = std::string(GEMAR_SOURCE_DIR) + "/assets/marker/gem.yaml";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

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
  ASSERT_EQ(truth.size(), lines.size());
  EXPECT_NE(std::string::npos, lines[0].find("\"status\": \"detected\"")) << lines[0];
  for (size_t i = 0; i < lines.size(); ++i) {
    bool finger = truth[i].finger == "Left";
    if (truth[i].truth.visible >= 0.999f && i > 0) {
      EXPECT_NE(std::string::npos, lines[i].find("\"tracked\"")) << lines[i];
    }
    if (truth[i].truth.visible <= 0) {
      EXPECT_NE(std::string::npos, lines[i].find("\"no_pose\"")) << lines[i];
    }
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
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  FrameSource video;
  std::string error, problem;
  ASSERT_TRUE(video.OpenFile(kFixtures + "/tour.avi", error)) << error;
  cv::Mat frame;
  for (int i = 0; i < 3 && video.Read(frame, problem) == FrameSource::Next::Frame; ++i)
    cv::imwrite(dir + "/frame_" + std::to_string(i * 2) + ".png", frame);
  std::ofstream(dir + "/frame_1.png") << "not a picture at all";
  std::ofstream(dir + "/notes.txt") << "ignored";

  FrameSource folder;
  ASSERT_TRUE(folder.OpenFolder(dir, error)) << error;
  std::vector<std::string> seen;
  for (FrameSource::Next n; (n = folder.Read(frame, problem)) != FrameSource::Next::End;)
    seen.push_back(n == FrameSource::Next::Frame ? "frame" : problem.substr(problem.find("frame_1.png")));
  EXPECT_EQ((std::vector<std::string>{"frame", "frame_1.png: cannot read the picture (damaged or not a picture)",
                                      "frame", "frame"}),
            seen);

  TrackOptions o;
  o.input = dir;
  o.marker = kMarker;
  std::ostringstream out, err;
  EXPECT_EQ(0, RunTrack(o, out, err)) << err.str();
  auto lines = Lines(out.str());
  ASSERT_EQ(4u, lines.size());
  EXPECT_NE(std::string::npos, lines[1].find("no_pose problem=")) << lines[1];
}

TEST(FrameSource, WhatCannotBeOpenedSaysWhy) {
  std::string dir = ::testing::TempDir() + "/empty_sources";
  std::filesystem::create_directories(dir + "/nothing");
  std::ofstream(dir + "/empty.avi").close();
  std::ofstream(dir + "/junk.avi") << std::string(4096, 'x');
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
    EXPECT_TRUE(out.str().empty());
  }
}

TEST(FrameSource, TextLinesCarryStatusPoseAndButtons) {
  TrackOptions o;
  o.input = kFixtures + "/tour.avi";
  o.marker = kMarker;
  o.maxFrames = 4;
  std::ostringstream out, err;
  ASSERT_EQ(0, RunTrack(o, out, err)) << err.str();
  auto lines = Lines(out.str());
  ASSERT_EQ(4u, lines.size());
  EXPECT_EQ(0u, lines[1].find("1 0.033 tracked position=(")) << lines[1];
  EXPECT_NE(std::string::npos, lines[3].find("buttons=Left:pressed,Middle:released,Right:released")) << lines[3];
}

}  // namespace
}  // namespace gemar::testing
