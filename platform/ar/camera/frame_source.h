// Where the camera tracker's frames come from: a camera by its index (OpenCV's
// video capture), a video file, or a folder of pictures played in name order.
// Open once, then Read until it says End. A frame that cannot be decoded is
// reported as Unreadable and the stream goes on; opening fails with a message
// that says why (no such camera, an empty or unreadable file, no pictures).
// The player opens a camera with OpenCamera(N) and hands control() to the
// engine's camera device, so that torch and focus requests reach the camera.
#pragma once

#include <opencv2/core.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/ar/camera_device.h"

namespace cv {
class VideoCapture;
}

namespace gemar {

class FrameSource {
 public:
  enum class Next { Frame, Unreadable, End };

  FrameSource();
  ~FrameSource();
  FrameSource(const FrameSource&) = delete;

  bool OpenCamera(int index, std::string& error);
  bool OpenFile(const std::string& file, std::string& error);
  bool OpenFolder(const std::string& folder, std::string& error);
  // A folder, or else a video file.
  bool Open(const std::string& path, std::string& error);

  // The next frame (BGR). Unreadable: `frame` is empty and `problem` says which and why.
  Next Read(cv::Mat& frame, std::string& problem);
  // Frames per second the source gives (0 when it does not say).
  double fps() const { return fps_; }
  // Frames handed out so far, readable or not.
  int position() const { return position_; }
  // The camera's own controls; none for files and folders.
  std::shared_ptr<CameraControl> control() const { return control_; }

 private:
  void Close();
  std::string name_;
  std::shared_ptr<cv::VideoCapture> capture_;
  std::vector<std::string> pictures_;
  int frameCount_ = 0;  // of a video file, when it says
  int position_ = 0;
  int failures_ = 0;    // unreadable frames in a row
  double fps_ = 0;
  std::shared_ptr<CameraControl> control_;
};

}  // namespace gemar
