// A marker the camera tracker looks for: its picture, its printed width in
// metres, its virtual-button regions and its reference features (corner
// features with binary descriptors, seen from several simulated slants, and the
// corners that optical flow follows). The features are computed once and cached
// beside the picture; a cache made from other pixels is ignored and recomputed.
#pragma once

#include <opencv2/core.hpp>

#include <string>
#include <vector>

#include "platform/ar/camera/gem_marker_image.h"

namespace gemar {

struct ReferenceFeatures {
  std::vector<cv::Point2f> points;      // where each descriptor sits on the picture, pixels
  cv::Mat descriptors;                  // one binary descriptor per row
  std::vector<cv::Point2f> flowPoints;  // strong corners of the picture, for optical flow
};

struct MarkerModel {
  std::string name = "gem";
  cv::Mat image;  // BGR
  cv::Mat grey;
  double width = 0.1;  // metres: the printed picture's width
  std::vector<ButtonRegion> buttons;
  ReferenceFeatures features;

  // A point of the picture (pixels) on the marker plane, metres from its centre:
  // x to the right, y down the picture (the tracker's working frame).
  cv::Point3f ToPlane(cv::Point2f pixel) const;
  double metresPerPixel() const { return width / image.cols; }
};

ReferenceFeatures ComputeReferenceFeatures(const cv::Mat& grey);
// A fingerprint of the picture's pixels and of the way features are computed.
std::string FeatureKey(const cv::Mat& grey);
bool SaveReferenceFeatures(const std::string& file, const ReferenceFeatures& f, const std::string& key,
                           std::string& error);
// False when the file is missing, unreadable or made for another key.
bool LoadReferenceFeatures(const std::string& file, const std::string& key, ReferenceFeatures& out);

// The gem marker drawn by code (no files): 640 x 480, 0.1 m wide, its buttons.
MarkerModel GemMarker();
// A marker description (assets/marker/gem.yaml): `image`, `width`, `features`
// (the cache), `buttons` ({name, rect: [x, y, w, h]} fractions). `cacheFresh`
// tells whether the cached features were used.
bool LoadMarker(const std::string& yamlFile, MarkerModel& out, std::string& error, bool* cacheFresh = nullptr);

}  // namespace gemar
