// The camera tracker's settings: how many features, when a pose counts as
// tracked or limited, how long extended tracking lasts, the pose smoothing and
// the virtual buttons' thresholds. Defaults suit 640 x 480 video; a YAML file
// with any of these keys (assets/marker/tracker.yaml) overrides them.
#pragma once

#include <string>

namespace gemar {

struct TrackerSettings {
  // Detection.
  int frameFeatures = 500;         // corner features looked for per frame
  float matchRatio = 0.8f;         // nearest / second-nearest descriptor distance
  float ransacPixels = 3.0f;       // homography inlier distance, at 640 px frame width
  int minDetectInliers = 15;       // a detection needs this many
  int redetectInterval = 10;       // frames between re-detections while tracking
  // Tracking and statuses.
  int minTrackedInliers = 20;      // a pose from this many inliers is tracked...
  int minLimitedInliers = 8;       // ...from fewer (but this many) it is held, limited
  float minInlierSpread = 0.25f;   // share of the picture the agreeing points must cover for tracked
  float limitedHoldSeconds = 1.0f; // the longest a pose is held
  float darkLevel = 30;            // mean grey (0-255) under which a frame is too dark
  float blurLevel = 0.12f;         // marker sharpness (its detail over the picture's own) under which it is too blurred
  bool extendedTracking = true;    // carry the pose on from the camera's motion when the marker is gone
  float extendedSeconds = 3.0f;    // for at most this long
  int backgroundPoints = 80;       // points of the rest of the picture followed for that
  // Pose smoothing (one-euro filter; cutoffs in Hz). smoothing false: raw poses.
  bool smoothing = true;
  float positionMinCutoff = 1.0f;
  float positionBeta = 800.0f;
  float rotationMinCutoff = 1.0f;
  float rotationBeta = 80.0f;
  float derivativeCutoff = 5.0f;
  // Virtual buttons: covered fraction at which a button goes pressed / released.
  float buttonPressAt = 0.6f;
  float buttonReleaseAt = 0.3f;
  float buttonColourDistance = 45;  // colour difference (0-255 per channel) that counts as covered
  // The camera when there is no calibration file: horizontal field of view.
  float fieldOfView = 60;
};

// Reads the keys present in a YAML file over `out`. False with `error`
// ("FILE: key: what is wrong") on a file that cannot be read or a bad value.
bool LoadTrackerSettings(const std::string& file, TrackerSettings& out, std::string& error);

}  // namespace gemar
