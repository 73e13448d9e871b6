// The camera calibration reader on any bytes (an OpenCV YAML file).
#include "platform/ar/camera/camera_intrinsics.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gemar;
  std::string file = fuzz::WriteInput("calibration.yaml", data, size);
  CameraIntrinsics c;
  std::string error;
  if (LoadCalibration(file, c, error)) CalibrationFits(c, file, cv::Size(640, 480), error);
  return 0;
}
