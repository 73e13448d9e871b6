// Nearest and second-nearest binary descriptors by Hamming distance, for the
// ratio test. OpenCV's brute-force matcher does the same; this one exists
// because it uses the processor's popcount instruction where there is one,
// which makes detection about ten times faster on the builds we ship. Ties go
// to the lower index, so results are the same on every machine.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace gemar {

struct HammingMatch {
  int query = -1, train = -1;
  int best = 0, second = 0;  // distances in bits; second is 257 when there is no second
};

// Each row of `query` against every row of `train` (both CV_8U, 32 bytes a row).
// With `where` (a point per train row), rows within `apart` of the best one
// are the same point seen another way, never its second: a marker described
// from several views still passes the ratio test.
std::vector<HammingMatch> MatchHamming(const cv::Mat& query, const cv::Mat& train,
                                       const std::vector<cv::Point2f>* where = nullptr, float apart = 0);

}  // namespace gemar
