// The gem marker's picture, drawn by code so that it is our own and can be
// redrawn at any size: facets, rings and strokes in the gem's colours, rich in
// corners, with no symmetry, and the printed virtual buttons as bull's-eyes.
// gem.png in assets/marker/ is this picture at 640 x 480.
#pragma once

#include <opencv2/core.hpp>

#include <string>
#include <vector>

namespace gemar {

inline constexpr int kGemMarkerWidth = 640;   // pixels of assets/marker/gem.png
inline constexpr int kGemMarkerHeight = 480;

// A virtual-button region on the marker picture: fractions of its size from the top-left.
struct ButtonRegion {
  std::string name;
  cv::Rect2f rect;
};

// The buttons printed on the gem marker (their names and rectangles).
std::vector<ButtonRegion> GemMarkerButtons();

// The picture, `width` pixels wide (height 3/4 of that), BGR. The same width
// always gives the same pixels.
cv::Mat DrawGemMarker(int width = kGemMarkerWidth);

// Writes `image` as a PNG that says its resolution (`dpi`), so that it prints at
// a known size. False with `error` when it cannot be written.
bool WritePngWithDpi(const std::string& file, const cv::Mat& image, double dpi, std::string& error);

}  // namespace gemar
