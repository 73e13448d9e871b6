// Synthetic video of the gem marker with ground truth: the marker picture lying
// on a cluttered table (or in a busy, photograph-like scene), seen by a camera
// of known intrinsics (and, if asked, a barrel lens) under a known pose per
// frame, with motion blur, defocus, noise, exposure and white-balance changes,
// glare, JPEG, a hand over part or all of the marker and a finger on a virtual
// button. Named sequences follow paths that exercise one thing each (see
// SequenceNames); the tests and the benchmark play them.
#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ar/camera/camera_intrinsics.h"
#include "platform/ar/camera/marker_model.h"
#include "platform/ar/camera/marker_pose.h"

namespace gemar {

enum class Occlusion { None, Partial, Full };

// One frame to render: the marker's pose relative to the camera and what spoils the view.
struct FramePlan {
  MarkerPose pose;
  float blur = 0;    // fraction of the frame interval the shutter is open (motion blur)
  float noise = 2;   // sensor noise, grey levels (standard deviation)
  float light = 1;   // brightness factor
  float defocus = 0; // lens blur, pixels (Gaussian sigma)
  float streak = 0;  // a hand's shake during the exposure: motion blur this many pixels long
  float glare = 0;   // a shine on the print, 0-1 (1: white at its middle)
  cv::Scalar gain = cv::Scalar::all(1);  // white balance: a factor per channel (B, G, R)
  int jpeg = 0;      // JPEG quality the frame went through (0: none)
  Occlusion occlusion = Occlusion::None;
  std::string finger;  // the virtual button a finger covers, if any
};

struct Sequence {
  std::string name;
  double fps = 30;
  std::vector<FramePlan> frames;
};

// The ground truth of a rendered frame.
struct FrameTruth {
  MarkerPose pose;
  float visible = 0;  // fraction of the marker inside the picture (before any hand)
};

// A marker pose in easy terms: centre at (x, y, z) metres in the camera's view
// (x right, y up, z ahead) with the picture facing the camera, then tilted
// about its horizontal axis (positive: its top toward the camera), panned about
// its vertical axis and turned in its plane (degrees).
MarkerPose FacingPose(double x, double y, double z, double tiltDegrees, double panDegrees, double rollDegrees);

// The named sequences; `frames` scales their length (0: the default length).
std::vector<std::string> SequenceNames();
Sequence MakeSequence(const std::string& name, int frames = 0);

struct TruthRow {
  FrameTruth truth;
  std::string finger;
  Occlusion occlusion = Occlusion::None;
};

class SyntheticVideo;

// Writes a sequence as a video (a path ending in .avi: Motion-JPEG at `quality`)
// or as a folder of PNG pictures, with its truth in CSV beside it
// (NAME.truth.csv for a video, truth.csv inside a folder).
bool WriteSequence(const SyntheticVideo& video, const Sequence& seq, const std::string& out, std::string& error,
                   int quality = 80);
bool LoadTruth(const std::string& csv, std::vector<TruthRow>& rows, std::string& error);
std::string TruthFileFor(const std::string& out);

// How the camera and the scene around the marker look.
struct Scenery {
  double fieldOfView = 60;  // horizontal, degrees
  uint64_t seed = 1;
  double barrel = 0;        // the lens's k1 (negative: barrel); camera().distortion states it
  bool photo = false;       // a busy photograph-like scene instead of the table
};

class SyntheticVideo {
 public:
  SyntheticVideo(const MarkerModel& marker, cv::Size size = {640, 480}, double fieldOfView = 60, uint64_t seed = 1);
  SyntheticVideo(const MarkerModel& marker, cv::Size size, const Scenery& scenery);

  // The camera's intrinsics, with the lens's distortion.
  const CameraIntrinsics& camera() const { return camera_; }
  // Renders frame `index` of `seq` (BGR) and its truth.
  cv::Mat Render(const Sequence& seq, size_t index, FrameTruth* truth = nullptr) const;

 private:
  cv::Mat RenderSharp(const MarkerPose& pose) const;
  void DrawHand(cv::Mat& img, const MarkerPose& pose, Occlusion occlusion, uint64_t seed) const;
  void DrawFinger(cv::Mat& img, const MarkerPose& pose, const std::string& button) const;
  void DrawGlare(cv::Mat& img, const MarkerPose& pose, float strength) const;

  const MarkerModel& marker_;
  CameraIntrinsics camera_;
  CameraIntrinsics canvas_;  // the pinhole picture drawn before the lens bends it (wider when it does)
  cv::Mat lensX_, lensY_;    // frame pixel -> canvas pixel, with a lens
  uint64_t seed_;
  std::vector<cv::Mat> markerLevels_, tableLevels_;  // each half the size of the one before
  double tableMetresPerPixel_ = 0;
  cv::Mat skin_;  // a hand's colour and shading
};

}  // namespace gemar
