#include "platform/ar/camera/hamming_matcher.h"

#include <cstdint>
#include <cstring>

namespace gemar {

namespace {

// Compiled twice; the loader picks the popcount version on processors that have it.
// `where` (optional): where each train row sits; rows nearer than `apart` to the
// best one describe the same point (seen another way) and are not its second.
__attribute__((target_clones("popcnt", "default"))) void Nearest(const uint64_t* q, const uint64_t* train, int rows,
                                                                  const cv::Point2f* where, float apart, HammingMatch& out) {
  int best = 257, second = 257, index = -1;
  const float apart2 = apart * apart;
  auto same = [&](int a, int b) {
    if (!where || a < 0) return false;
    cv::Point2f d = where[a] - where[b];
    return d.x * d.x + d.y * d.y < apart2;
  };
  for (int j = 0; j < rows; ++j) {
    const uint64_t* t = train + 4 * j;
    int d = __builtin_popcountll(q[0] ^ t[0]) + __builtin_popcountll(q[1] ^ t[1]) + __builtin_popcountll(q[2] ^ t[2]) +
            __builtin_popcountll(q[3] ^ t[3]);
    if (d < best) {
      if (!same(index, j)) second = best;
      best = d;
      index = j;
    } else if (d < second && !same(index, j)) {
      second = d;
    }
  }
  out.train = index;
  out.best = best;
  out.second = second;
}

}  // namespace

std::vector<HammingMatch> MatchHamming(const cv::Mat& query, const cv::Mat& train, const std::vector<cv::Point2f>* where,
                                       float apart) {
  std::vector<HammingMatch> out;
  if (query.empty() || train.empty() || query.cols != 32 || train.cols != 32 || query.type() != CV_8U ||
      train.type() != CV_8U)
    return out;
  // Rows copied into aligned 64-bit words.
  std::vector<uint64_t> t(static_cast<size_t>(train.rows) * 4), q(4);
  for (int j = 0; j < train.rows; ++j) std::memcpy(&t[static_cast<size_t>(j) * 4], train.ptr(j), 32);
  const cv::Point2f* at = where && where->size() == static_cast<size_t>(train.rows) ? where->data() : nullptr;
  out.resize(static_cast<size_t>(query.rows));
  for (int i = 0; i < query.rows; ++i) {
    std::memcpy(q.data(), query.ptr(i), 32);
    out[static_cast<size_t>(i)].query = i;
    Nearest(q.data(), t.data(), train.rows, at, apart, out[static_cast<size_t>(i)]);
  }
  return out;
}

}  // namespace gemar
