// The gem marker's files: the picture in assets/marker is the one the code
// draws, its description names the printed buttons, the feature cache beside
// it is fresh (and a stale one is not used), and the printable picture says
// its size.
#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

#include <filesystem>
#include <fstream>

#include "platform/ar/camera/gem_marker_image.h"
#include "platform/ar/camera/marker_model.h"
#include "tests/tracker/tracker_support.h"

namespace gemar::testing {
namespace {

const std::string kDir = std::string(GEMAR_SOURCE_DIR) + "/assets/marker";

TEST(GemMarker, TheAssetIsTheDrawnPictureAndItsButtons) {
  cv::Mat asset = cv::imread(kDir + "/gem.png", cv::IMREAD_COLOR);
  ASSERT_FALSE(asset.empty());
  cv::Mat drawn = DrawGemMarker();
  // Comes first because cv::norm throws on pictures of different sizes.
  ASSERT_EQ(drawn.size(), asset.size());
  // NORM_INF is the largest difference in any channel of any pixel, so 0 means identical pictures.
  EXPECT_EQ(0, cv::norm(drawn, asset, cv::NORM_INF)) << "redraw with: gemar track --make-marker assets/marker";

  MarkerModel m;
  std::string error;
  bool fresh = false;
  ASSERT_TRUE(LoadMarker(kDir + "/gem.yaml", m, error, &fresh)) << error;
  EXPECT_TRUE(fresh) << "the feature cache is stale: gemar track --make-marker assets/marker";
  EXPECT_EQ("gem", m.name);
  EXPECT_DOUBLE_EQ(0.1, m.width);
  auto buttons = GemMarkerButtons();
  // Stops here on a mismatch, since the loop indexes both lists.
  ASSERT_EQ(buttons.size(), m.buttons.size());
  for (size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i].name, m.buttons[i].name);
    // The description holds the numbers as text, so a tiny rounding difference is allowed.
    EXPECT_NEAR(buttons[i].rect.x, m.buttons[i].rect.x, 1e-6);
    EXPECT_NEAR(buttons[i].rect.y, m.buttons[i].rect.y, 1e-6);
  }
  MarkerModel computed = GemMarker();
  EXPECT_EQ(computed.features.points.size(), m.features.points.size());
  EXPECT_EQ(0, cv::norm(computed.features.descriptors, m.features.descriptors, cv::NORM_INF));
}

TEST(GemMarker, RichInCornersAndOneWayRound) {
  const MarkerModel& m = TestMarker();
  EXPECT_GE(m.features.points.size(), 2000u);
  EXPECT_GE(m.features.flowPoints.size(), 200u);
  // Turned or mirrored, the picture differs from itself: no symmetry a tracker could confuse.
  cv::Mat turned, mirrored;
  // A half turn keeps width and height, which the comparison below needs.
  cv::rotate(m.grey, turned, cv::ROTATE_180);
  cv::flip(m.grey, mirrored, 1);
  // The sum of absolute differences over the pixel count is the mean difference per pixel, in grey
  // levels of 0 to 255. A picture equal to its own half turn would give 0.
  EXPECT_GT(cv::norm(m.grey, turned, cv::NORM_L1) / m.grey.total(), 30.0);
  EXPECT_GT(cv::norm(m.grey, mirrored, cv::NORM_L1) / m.grey.total(), 30.0);
}

TEST(GemMarker, AStaleOrDamagedCacheIsRecomputed) {
  const MarkerModel& m = TestMarker();
  std::string file = ::testing::TempDir() + "/features.yml.gz", error;
  ASSERT_TRUE(SaveReferenceFeatures(file, m.features, FeatureKey(m.grey), error)) << error;
  ReferenceFeatures read;
  EXPECT_TRUE(LoadReferenceFeatures(file, FeatureKey(m.grey), read));
  EXPECT_EQ(m.features.points.size(), read.points.size());
  // A plain Mat copy would share its pixels with the test marker and change that too.
  cv::Mat other = m.grey.clone();
  // Flips the lowest bit of one pixel, for example 128 to 129: the smallest possible change must
  // already give another key.
  other.at<uchar>(10, 10) ^= 1;
  EXPECT_FALSE(LoadReferenceFeatures(file, FeatureKey(other), read)) << "made from other pixels";
  std::ofstream(::testing::TempDir() + "/damaged.yml") << "key: [unclosed";
  // A file that cannot be parsed and one that does not exist both return false, without an
  // exception.
  EXPECT_FALSE(LoadReferenceFeatures(::testing::TempDir() + "/damaged.yml", FeatureKey(m.grey), read));
  EXPECT_FALSE(LoadReferenceFeatures(::testing::TempDir() + "/missing.yml", FeatureKey(m.grey), read));
}

TEST(GemMarker, DescriptionErrorsSayWhat) {
  std::string dir = ::testing::TempDir(), error;
  MarkerModel m;
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {{"width: 0.1\n", "needs image and width"},
                        {"image: nothing.png\nwidth: 0.1\n", "cannot read the marker picture"},
                        {"image: gem.png\nwidth: -1\n", "width must be positive"},
                        {"image: gem.png\nwidth: 0.1\nbuttons:\n  - {name: A}\n", "a button needs name and rect"}};
  // The last two descriptions name gem.png beside them, so a real picture must be there to leave
  // the width or the button as the only error. Without overwrite_existing a second run would
  // throw.
  std::filesystem::copy_file(kDir + "/gem.png", dir + "/gem.png", std::filesystem::copy_options::overwrite_existing);
  for (const Case& c : cases) {
    std::ofstream(dir + "/marker.yaml") << c.text;
    EXPECT_FALSE(LoadMarker(dir + "/marker.yaml", m, error)) << c.text;
    EXPECT_NE(std::string::npos, error.find(c.says)) << error;
  }
}

TEST(GemMarker, ThePrintablePictureIs100MillimetresAt300Dpi) {
  std::string file = std::string(GEMAR_SOURCE_DIR) + "/docs/gem-marker-print.png";
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Covers a missing file, which reads as no bytes, and keeps the fixed offsets below in range.
  ASSERT_GT(bytes.size(), 100u);
  // PNG stores numbers with the highest byte first: 00 00 2E 23 is 46 * 256 + 35 = 11811.
  auto u32 = [&](size_t at) { return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) | (uint32_t(bytes[at + 2]) << 8) | bytes[at + 3]; };
  // The signature takes 8 bytes and the IHDR chunk 25, then 4 bytes of length, so the next chunk's
  // type starts at 37. This needs pHYs to follow IHDR directly.
  std::string phys(bytes.begin() + 37, bytes.begin() + 41);
  ASSERT_EQ("pHYs", phys);
  // 300 dots per 0.0254 m is 11811 per metre.
  EXPECT_EQ(11811u, u32(41)) << "pixels per metre at 300 dpi";
  EXPECT_EQ(1u, bytes[49]) << "unit: metre";
  cv::Mat sheet = cv::imread(file, cv::IMREAD_COLOR);
  ASSERT_FALSE(sheet.empty());
  // The picture (1181 px = 100 mm) inside a 6 mm white margin.
  EXPECT_EQ(1181 + 2 * 71, sheet.cols);
  // At 300 dpi 6 mm is about 71 pixels, so (5, 5) lies well inside the margin.
  EXPECT_EQ(cv::Vec3b(255, 255, 255), sheet.at<cv::Vec3b>(5, 5));
}

}  // namespace
}  // namespace gemar::testing
