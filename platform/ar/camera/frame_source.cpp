#include "platform/ar/camera/frame_source.h"

#include <opencv2/core/utils/logger.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>
#include <opencv2/videoio/registry.hpp>

#include <algorithm>
#include <filesystem>
#include <set>

namespace gemar {

namespace {

// A camera's controls through OpenCV: continuous autofocus on or off where the
// driver has it. OpenCV offers no torch, so the profile answers for that.
class CaptureControl : public CameraControl {
 public:
  explicit CaptureControl(std::shared_ptr<cv::VideoCapture> capture) : capture_(std::move(capture)) {}
  std::optional<bool> SetTorch(bool) override { return std::nullopt; }
  std::optional<bool> SetFocus(FocusMode mode) override {
    if (mode == FocusMode::ContinuousAuto) return capture_->set(cv::CAP_PROP_AUTOFOCUS, 1);
    if (mode == FocusMode::Normal) return capture_->set(cv::CAP_PROP_AUTOFOCUS, 0);
    return std::nullopt;
  }

 private:
  std::shared_ptr<cv::VideoCapture> capture_;
};

// Probing a missing camera or a bad file makes OpenCV print warnings of its own;
// the messages here say what went wrong instead.
void QuietOpenCv() { cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_ERROR); }

constexpr int kMaxFailures = 10;  // unreadable video frames in a row before the video counts as ended

// Named backends rather than OpenCV's "any": trying every backend in turn makes
// some of them (picture sequences, GStreamer, USB cameras) print errors or
// leave memory behind for a file or camera that is not theirs.
#ifdef __linux__
constexpr int kCameraBackend = cv::CAP_V4L2;
#else
constexpr int kCameraBackend = cv::CAP_ANY;
#endif

}  // namespace

FrameSource::FrameSource() = default;
FrameSource::~FrameSource() = default;

void FrameSource::Close() {
  capture_.reset();
  control_.reset();
  pictures_.clear();
  frameCount_ = position_ = failures_ = 0;
  fps_ = 0;
}

bool FrameSource::OpenCamera(int index, std::string& error) {
  Close();
  QuietOpenCv();
  name_ = "camera " + std::to_string(index);
  auto cap = std::make_shared<cv::VideoCapture>();
  if (index < 0 || !cap->open(index, kCameraBackend) || !cap->isOpened()) {
    error = "no camera at index " + std::to_string(index) + " (none there, or it is in use)";
    return false;
  }
  cap->set(cv::CAP_PROP_FRAME_WIDTH, 640);
  cap->set(cv::CAP_PROP_FRAME_HEIGHT, 480);
  fps_ = cap->get(cv::CAP_PROP_FPS);
  capture_ = cap;
  control_ = std::make_shared<CaptureControl>(cap);
  return true;
}

bool FrameSource::OpenFile(const std::string& file, std::string& error) {
  Close();
  QuietOpenCv();
  name_ = file;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = file + ": no such video file";
    return false;
  }
  if (std::filesystem::file_size(file, ec) == 0) {
    error = file + ": the video file is empty";
    return false;
  }
  auto cap = std::make_shared<cv::VideoCapture>();
  bool opened = false;
  try {
    for (int backend : {cv::CAP_FFMPEG, cv::CAP_OPENCV_MJPEG})
      if (!opened && cv::videoio_registry::hasBackend(static_cast<cv::VideoCaptureAPIs>(backend)))
        opened = cap->open(file, backend) && cap->isOpened();
  } catch (const cv::Exception& e) {
    error = file + ": cannot open the video: " + e.msg;
    return false;
  }
  if (!opened) {
    error = file + ": cannot open the video (damaged, or of a kind this build cannot read)";
    return false;
  }
  fps_ = cap->get(cv::CAP_PROP_FPS);
  frameCount_ = static_cast<int>(cap->get(cv::CAP_PROP_FRAME_COUNT));
  capture_ = cap;
  return true;
}

bool FrameSource::OpenFolder(const std::string& folder, std::string& error) {
  Close();
  name_ = folder;
  static const std::set<std::string> kPictures = {".png", ".jpg", ".jpeg", ".bmp", ".pgm", ".ppm", ".tif", ".tiff"};
  std::error_code ec;
  // Stepped with increment(ec): a range-for's ++ throws when the folder cannot be read on.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string ext = it->path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::error_code kind;
    if (it->is_regular_file(kind) && kPictures.count(ext)) pictures_.push_back(it->path().string());
  }
  if (ec) {
    error = folder + ": cannot read the folder";
    return false;
  }
  if (pictures_.empty()) {
    error = folder + ": no pictures (png, jpg, bmp, pgm, ppm, tif) in the folder";
    return false;
  }
  std::sort(pictures_.begin(), pictures_.end());
  return true;
}

bool FrameSource::Open(const std::string& path, std::string& error) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec) ? OpenFolder(path, error) : OpenFile(path, error);
}

FrameSource::Next FrameSource::Read(cv::Mat& frame, std::string& problem) {
  frame.release();
  if (!pictures_.empty()) {
    if (position_ >= static_cast<int>(pictures_.size())) return Next::End;
    const std::string& file = pictures_[static_cast<size_t>(position_++)];
    try {
      frame = cv::imread(file, cv::IMREAD_COLOR);
    } catch (const cv::Exception&) {
      frame.release();
    }
    if (frame.empty()) {
      problem = file + ": cannot read the picture (damaged or not a picture)";
      return Next::Unreadable;
    }
    return Next::Frame;
  }
  if (!capture_) return Next::End;
  bool ok = false;
  try {
    ok = capture_->read(frame);
  } catch (const cv::Exception&) {
    ok = false;
  }
  if (ok && !frame.empty()) {
    ++position_;
    failures_ = 0;
    return Next::Frame;
  }
  // A video that says it has more frames has a damaged one here; a camera that
  // stops giving frames, or a video at its end, has ended.
  if (frameCount_ > 0 && position_ + 1 < frameCount_ && ++failures_ <= kMaxFailures) {
    problem = name_ + ": frame " + std::to_string(position_) + " cannot be decoded";
    ++position_;
    frame.release();
    return Next::Unreadable;
  }
  return Next::End;
}

}  // namespace gemar
