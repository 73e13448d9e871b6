// Nearest and second-nearest binary descriptors by Hamming distance, for the
// ratio test. OpenCV's brute-force matcher does the same; this one keeps the
// reference descriptors laid out word by word, so that the distances to all
// of them are one branch-free loop that the compiler turns into vector
// popcounts where the processor has them (and the scalar popcount instruction
// elsewhere): detection matches a frame against thousands of reference
// features. Ties go to the lower index, so results are the same on every machine.
#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <vector>

namespace gemar {

struct HammingMatch {
  int query = -1, train = -1;
  int best = 0, second = 0;  // distances in bits; second is 257 when there is no second
};

// Reference descriptors (CV_8U, 32 bytes a row) ready to be matched. With
// `where` (a point per row), rows within `apart` of the best one are the same
// point seen another way, never its second: a marker described from several
// views still passes the ratio test.
class HammingIndex {
 public:
  HammingIndex() = default;
  explicit HammingIndex(const cv::Mat& train, const std::vector<cv::Point2f>* where = nullptr, float apart = 0);

  // Each row of `query` (CV_8U, 32 bytes a row) against every reference row.
  std::vector<HammingMatch> Match(const cv::Mat& query) const;
  int rows() const { return rows_; }

 private:
  int rows_ = 0;
  std::vector<uint64_t> words_[4];        // word k of every row, row after row
  std::vector<int> sameStart_, same_;     // per row: the rows at the same place (same_[sameStart_[j]...])
};

// The same, for a one-off match.
std::vector<HammingMatch> MatchHamming(const cv::Mat& query, const cv::Mat& train,
                                       const std::vector<cv::Point2f>* where = nullptr, float apart = 0);

}  // namespace gemar
