// The gem seen through a video in the player: frames reach the tracker at the
// video's own pace on the game clock, the marker is reported as the camera sees
// it, the picture is kept as RGB for the background, and the video starts again
// at its end. A source or marker that cannot be opened stops the player from
// starting, with a message and exit status 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>
#include <array>
#include <cmath>

#include "app/camera/camera_drive.h"
#include "app/player/player.h"
#include "platform/ar/image_target.h"
#include "platform/render/camera.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

std::string Source(const std::string& path) { return std::string(GEMAR_SOURCE_DIR) + "/" + path; }
std::string TourVideo() { return Source("tests/fixtures/tracker/tour.avi"); }

CameraDriveOptions VideoOptions(const std::string& video) {
  CameraDriveOptions o;
  o.video = video;
  o.marker = Source("assets/marker/gem.yaml");
  return o;
}

struct TourFacts {
  double fps = 0;
  int frames = 0;
  cv::Mat first;
};

TourFacts ReadTour() {
  TourFacts f;
  FrameSource source;
  std::string error, problem;
  EXPECT_TRUE(source.Open(TourVideo(), error)) << error;
  f.fps = source.fps();
  for (cv::Mat frame; source.Read(frame, problem) != FrameSource::Next::End; ++f.frames)
    if (f.frames == 0) f.first = frame.clone();
  return f;
}

TEST(CameraDrive, TracksTheVideoAtItsOwnPaceAndKeepsThePictureAsRgb) {
  TourFacts tour = ReadTour();
  ASSERT_GT(tour.fps, 0);
  ASSERT_LT(tour.fps, 60) << "the pacing below needs a video slower than the frames";
  TestWorld t;
  auto* target = t.Add<ImageTarget>(t.Make("ImageTarget"));
  std::string error;
  auto drive = CameraDrive::Open(t.world, VideoOptions(TourVideo()), error);
  ASSERT_TRUE(drive) << error;
  EXPECT_TRUE(drive->rgb().empty());

  ASSERT_TRUE(drive->Tick());
  ASSERT_EQ(drive->width(), tour.first.cols);
  ASSERT_EQ(drive->height(), tour.first.rows);
  ASSERT_EQ(drive->rgb().size(), static_cast<size_t>(tour.first.cols * tour.first.rows * 3));
  // BGR from the video, RGB for the drawer: the channels are swapped, rows top first.
  for (cv::Point at : {cv::Point(0, 0), cv::Point(tour.first.cols - 1, tour.first.rows / 2)}) {
    cv::Vec3b bgr = tour.first.at<cv::Vec3b>(at);
    const uint8_t* rgb = &drive->rgb()[(static_cast<size_t>(at.y) * tour.first.cols + at.x) * 3];
    EXPECT_EQ((std::array<int, 3>{rgb[0], rgb[1], rgb[2]}), (std::array<int, 3>{bgr[2], bgr[1], bgr[0]}));
  }

  // 60 frames a second against the video's rate: a new picture only when one is due.
  int ticks = 1;
  for (; ticks < 12; ++ticks) {
    t.Step();
    drive->Tick();
  }
  double now = t.world.time().time;
  EXPECT_EQ(drive->framesRead(), static_cast<int>(now * tour.fps + 1e-6) + 1) << "at " << now << " s";
  EXPECT_LT(drive->framesRead(), ticks);
  // The report of the last frame is delivered at the next frame's tracker phase.
  t.Step();
  EXPECT_EQ(target->status(), drive->status());
  EXPECT_NE(t.Count("video"), 0);
  bool tracked = false;
  for (auto& s : t.Texts("video", "status")) tracked = tracked || s == "tracked";
  EXPECT_TRUE(tracked) << "the tour shows the gem straight on at first";
}

// A calibration the player cannot use does not stop it: one warning in the log
// names the file and the field, and the tracker keeps the intrinsics of its
// field of view. A usable one (here the same camera at twice the size) is used.
TEST(CameraDrive, ACalibrationThatCannotBeUsedIsALogLineAndTheDefaults) {
  std::string dir = ::testing::TempDir() + "/player-calibrations";
  std::filesystem::create_directories(dir);
  const std::string matrix = "camera_matrix: !!opencv-matrix\n  rows: 3\n  cols: 3\n  dt: d\n  data: [";
  const std::string size = "%YAML:1.0\nimage_width: 320\nimage_height: 240\n";
  struct Case {
    const char* name;
    std::string text;
    std::string says;  // "" = used
    double focal;      // of the intrinsics in use, for the tour's 320 x 240 pictures
  };
  const double fallback = CameraIntrinsics::FromFieldOfView({320, 240}, TrackerSettings{}.fieldOfView).matrix(0, 0);
  const Case cases[] = {
      {"malformed", "%YAML:1.0\ncamera_matrix: [1, 2\n", "cannot read the calibration file", fallback},
      {"missing", "", "cannot read the calibration file", fallback},
      {"focal", size + matrix + "-300, 0, 160, 0, 300, 120, 0, 0, 1]\n", "camera_matrix: the focal lengths must be positive",
       fallback},
      {"shape", "%YAML:1.0\nimage_width: 320\nimage_height: 180\n" + matrix + "300, 0, 160, 0, 300, 90, 0, 0, 1]\n",
       "image_width, image_height: the calibration is for 320 x 180 pictures, the video's are 320 x 240", fallback},
      {"scaled", "%YAML:1.0\nimage_width: 640\nimage_height: 480\n" + matrix + "600, 0, 320, 0, 600, 240, 0, 0, 1]\n", "",
       300},
  };
  for (const Case& c : cases) {
    std::string file = dir + "/" + c.name + ".yml";
    if (!c.text.empty()) std::ofstream(file) << c.text;
    TestWorld t;
    t.Add<ImageTarget>(t.Make("ImageTarget"));
    CameraDriveOptions o = VideoOptions(TourVideo());
    o.calibration = file;
    std::string error;
    auto drive = CameraDrive::Open(t.world, o, error);
    ASSERT_TRUE(drive) << c.name << ": " << error;
    for (int i = 0; i < 3; ++i, t.Step()) drive->Tick();
    std::vector<std::string> warnings;
    for (const std::string& line : t.Logs())
      if (line.find("calibration") != std::string::npos) warnings.push_back(line);
    if (c.says.empty()) {
      EXPECT_TRUE(warnings.empty()) << c.name << ": " << warnings.front();
    } else {
      ASSERT_EQ(warnings.size(), 1u) << c.name << ": one line, not one a frame";
      EXPECT_NE(warnings[0].find(file + ": " + c.says), std::string::npos) << c.name << ": " << warnings[0];
    }
    EXPECT_DOUBLE_EQ(drive->camera().matrix(0, 0), c.focal) << c.name;
    EXPECT_NE(drive->status(), TrackingStatus::NoPose) << c.name << ": the gem is still tracked";
  }
}

// The AR camera shows as much of the world as the screen shows of the picture.
TEST(CameraDrive, TheScreenShowsTheCoveredPartOfThePicture) {
  const double halfX = std::tan(glm::radians(30.0));  // a 60-degree-wide camera
  struct Case {
    const char* what;
    cv::Size picture;
    double screenAspect;
    double tanHalfY;  // of the field of view the screen shows
  } cases[] = {
      {"portrait screen, landscape picture: its height fills the screen", {640, 480}, 1080.0 / 1920, halfX * 480 / 640},
      {"same aspect: all of it", {640, 480}, 640.0 / 480, halfX * 480 / 640},
      {"screen wider than the picture: its width fills the screen", {640, 480}, 2.0, halfX / 2},
      {"portrait picture, wider than the screen: its height fills it", {480, 640}, 1080.0 / 1920, halfX * 640 / 480},
      {"portrait picture, narrower than the screen: its width fills it", {480, 1280}, 1080.0 / 1920, halfX / (1080.0 / 1920)},
  };
  for (const Case& c : cases) {
    double fov = CoveredFieldOfView(CameraIntrinsics::FromFieldOfView(c.picture, 60), c.screenAspect);
    EXPECT_NEAR(std::tan(glm::radians(fov / 2)), c.tanHalfY, 1e-9) << c.what;
  }
  EXPECT_EQ(CoveredFieldOfView(CameraIntrinsics{}, 0.5625), 60) << "no picture size yet: the default";
}

TEST(CameraDrive, GivesTheMainCameraThePicturesFieldOfView) {
  TestWorld t;
  t.Add<ImageTarget>(t.Make("ImageTarget"));
  GameObject* eye = t.Make("AR Camera");
  eye->tag = "MainCamera";
  auto* camera = t.Add<Camera>(eye);
  std::string error;
  auto drive = CameraDrive::Open(t.world, VideoOptions(TourVideo()), error);
  ASSERT_TRUE(drive) << error;
  ASSERT_TRUE(drive->Tick());
  const WorldOptions& o = t.world.options();
  cv::Size size(drive->width(), drive->height());
  EXPECT_NEAR(camera->fieldOfView,
              CoveredFieldOfView(CameraIntrinsics::FromFieldOfView(size, TrackerSettings{}.fieldOfView),
                                 double(o.screenWidth) / o.screenHeight), 1e-4);
  EXPECT_LT(camera->fieldOfView, 59) << "a landscape picture on the portrait screen shows less than 60 degrees";
}

TEST(CameraDrive, StartsTheVideoAgainAtItsEnd) {
  TourFacts tour = ReadTour();
  TestWorld t;
  t.Add<ImageTarget>(t.Make("ImageTarget"));
  std::string error;
  auto drive = CameraDrive::Open(t.world, VideoOptions(TourVideo()), error);
  ASSERT_TRUE(drive) << error;
  // A frame of the game per frame of the video: each tick reads one.
  float dt = static_cast<float>(1.0 / tour.fps);
  for (int i = 0; i < tour.frames; ++i) {
    EXPECT_TRUE(drive->Tick()) << i;
    t.Step(1, dt);
  }
  EXPECT_EQ(drive->loops(), 0);
  EXPECT_TRUE(drive->Tick());
  EXPECT_EQ(drive->loops(), 1);
  EXPECT_EQ(drive->framesRead(), tour.frames + 1);
  // From its first frame again, and the tracker starts afresh: found, not carried on.
  std::vector<std::string> statuses = t.Texts("video", "status");
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.back(), "detected");
}

struct StartError {
  const char* name;
  int camera;
  const char* video;    // relative to the source folder; "" = none
  bool noMarker;        // the assets folder has no marker description
  const char* message;
  const char* calibration = "";  // given as is; "" = none
};

class PlayStartError : public ::testing::TestWithParam<StartError> {};

TEST_P(PlayStartError, ExitsTwoWithTheReason) {
  const StartError& c = GetParam();
  auto dir = std::filesystem::temp_directory_path() / ("gemar-play-" + std::to_string(getpid())) / c.name;
  std::filesystem::create_directories(dir / "frames");
  std::ofstream(dir / "broken.avi") << "not a video at all";
  PlayOptions o;
  o.scenesDir = Source("scenes");
  o.assetsDir = c.noMarker ? dir.string() : Source("assets");
  o.scene = "10";
  o.camera = c.camera;
  std::string video = c.video;
  if (video.rfind("@", 0) == 0) video = (dir / video.substr(1)).string();
  else if (!video.empty()) video = Source(video);
  o.video = video;
  o.calibration = c.calibration;
  std::ostringstream out, err;
  EXPECT_EQ(Play(o, out, err), 2) << err.str();
  EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayStartError,
    ::testing::Values(StartError{"NoCamera", 99, "", false, "no camera at index 99"},
                      StartError{"NoVideo", -1, "tests/fixtures/tracker/none.avi", false, "no such video file"},
                      StartError{"BrokenVideo", -1, "@broken.avi", false, "broken.avi"},
                      StartError{"EmptyFolder", -1, "@frames", false, "frames"},
                      StartError{"NoMarker", -1, "tests/fixtures/tracker/tour.avi", true, "cannot load the gem's marker"},
                      StartError{"CalibrationWithoutCamera", -1, "", false, "--calibration is for the camera's pictures",
                                 "cam.yml"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gemar::testing
