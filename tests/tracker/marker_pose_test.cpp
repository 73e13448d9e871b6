// Poses between OpenCV's camera frame and the engine's: a picture facing the
// camera has its face toward the camera and its top up; poses survive the trip
// through a homography.
#include <gtest/gtest.h>

#include "platform/ar/camera/marker_pose.h"
#include "platform/ar/camera/synthetic_video.h"
#include "tests/support/expect_vec.h"
#include "tests/tracker/tracker_support.h"

namespace gemar::testing {
namespace {

TEST(MarkerPose, APictureFacingTheCameraLooksBackWithItsTopUp) {
  MarkerPose p = FacingPose(0.02, 0.01, 0.4, 0, 0, 0);
  ExpectVec({0.02f, 0.01f, 0.4f}, p.position);           // x right, y up, z ahead
  ExpectVec({0, 0, -1}, p.rotation * Vec3(0, 1, 0));      // the printed face toward the camera
  ExpectVec({0, 1, 0}, p.rotation * Vec3(0, 0, 1));       // the picture's top up
  ExpectVec({1, 0, 0}, p.rotation * Vec3(1, 0, 0));       // its right to the right
  // Tilted by 30 degrees: the top leans toward the camera.
  MarkerPose t = FacingPose(0, 0, 0.4, 30, 0, 0);
  ExpectVec({0, 0.866f, -0.5f}, t.rotation * Vec3(0, 0, 1), 1e-3f);
  EXPECT_NEAR(30.0, RotationError(p, t), 1e-3);
}

TEST(MarkerPose, HomographyAndBackGiveThePose) {
  const MarkerModel& m = TestMarker();
  CameraIntrinsics cam = CameraIntrinsics::FromFieldOfView({640, 480}, 60);
  const MarkerPose poses[] = {FacingPose(0, 0, 0.3, 0, 0, 0), FacingPose(0.05, -0.03, 0.5, 40, 10, 0),
                              FacingPose(-0.02, 0.02, 0.25, 60, -20, 135), FacingPose(0.1, 0.05, 0.8, 5, 55, -90)};
  for (const MarkerPose& p : poses) {
    MarkerPose back;
    ASSERT_TRUE(PoseOfHomography(HomographyOfPose(p, m, cam), m, cam, back)) << &p - poses;
    EXPECT_LT(PositionError(p, back), 1e-5);
    EXPECT_LT(RotationError(p, back), 0.01);
  }
  // A marker behind the camera, or a degenerate homography, is no pose.
  MarkerPose out;
  EXPECT_FALSE(PoseOfHomography(cv::Matx33d::zeros(), m, cam, out));
}

// The picture's points where a pose puts them, from the left part only (as
// when a hand covers the rest): the refined pose is the true one, from a start
// a few millimetres and degrees off.
TEST(MarkerPose, RefiningOnPointsFindsThePoseFromPartOfThePicture) {
  const MarkerModel& m = TestMarker();
  CameraIntrinsics cam = CameraIntrinsics::FromFieldOfView({640, 480}, 60);
  struct Case {
    MarkerPose truth, start;
  };
  const Case cases[] = {
      {FacingPose(0, 0, 0.34, 12, 0, 0), FacingPose(0.004, -0.003, 0.35, 15, 2, 1)},
      {FacingPose(0.05, -0.03, 0.5, 40, 10, 0), FacingPose(0.045, -0.025, 0.48, 37, 12, -2)},
      {FacingPose(-0.02, 0.02, 0.25, 60, -20, 135), FacingPose(-0.022, 0.018, 0.26, 57, -18, 133)},
  };
  std::vector<cv::Point2f> ref;
  for (float y = 20; y < 460; y += 40)
    for (float x = 20; x < 300; x += 40) ref.emplace_back(x, y);
  for (const Case& c : cases) {
    std::vector<cv::Point2f> seen;
    cv::perspectiveTransform(ref, seen, cv::Mat(HomographyOfPose(c.truth, m, cam)));
    MarkerPose pose = c.start;
    ASSERT_TRUE(RefinePoseOnPoints(ref, seen, m, cam, pose)) << &c - cases;
    EXPECT_LT(PositionError(c.truth, pose), 1e-5) << &c - cases;
    EXPECT_LT(RotationError(c.truth, pose), 0.01) << &c - cases;
  }
  // Too few points, or points without their match, leave the pose as it was.
  MarkerPose pose = cases[0].start;
  std::vector<cv::Point2f> three(ref.begin(), ref.begin() + 3);
  EXPECT_FALSE(RefinePoseOnPoints(three, three, m, cam, pose));
  EXPECT_FALSE(RefinePoseOnPoints(ref, three, m, cam, pose));
  EXPECT_EQ(0.0, PositionError(cases[0].start, pose));
}

TEST(CameraIntrinsics, FieldOfViewCalibrationFileAndScaling) {
  CameraIntrinsics c = CameraIntrinsics::FromFieldOfView({640, 480}, 90);
  EXPECT_NEAR(320.0, c.matrix(0, 0), 1e-9);  // half the width at 45 degrees
  EXPECT_NEAR(240.0, c.matrix(1, 2), 1e-9);
  CameraIntrinsics half = c.ScaledTo({320, 240});
  EXPECT_NEAR(160.0, half.matrix(0, 0), 1e-9);
  EXPECT_NEAR(160.0, half.matrix(0, 2), 1e-9);

  std::string file = ::testing::TempDir() + "/calibration.yml", error;
  c.distortion = (cv::Mat_<double>(1, 5) << 0.1, -0.05, 0, 0, 0);
  ASSERT_TRUE(SaveCalibration(file, c, error)) << error;
  CameraIntrinsics read;
  ASSERT_TRUE(LoadCalibration(file, read, error)) << error;
  EXPECT_EQ(cv::Size(640, 480), read.size);
  EXPECT_NEAR(320.0, read.matrix(0, 0), 1e-9);
  EXPECT_NEAR(0.1, read.distortion.at<double>(0, 0), 1e-12);

  EXPECT_FALSE(LoadCalibration(::testing::TempDir() + "/none.yml", read, error));
  EXPECT_NE(std::string::npos, error.find("cannot read the calibration file")) << error;
  std::string bad = ::testing::TempDir() + "/bad_calibration.yml";
  {
    cv::FileStorage fs(bad, cv::FileStorage::WRITE);
    fs << "image_width" << 640;
  }
  EXPECT_FALSE(LoadCalibration(bad, read, error));
  EXPECT_NE(std::string::npos, error.find("camera_matrix")) << error;
}

}  // namespace
}  // namespace gemar::testing
