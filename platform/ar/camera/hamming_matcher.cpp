/*
 * Finds, for each 256-bit query descriptor, the reference row with the fewest differing bits and
 * the distance of the runner-up. The index is built once: it splits the reference rows into 64-bit
 * words and lists which rows share a place on the picture. Matching then scans all rows per query
 * with a routine picked for the processor, and uses those lists to keep the winner's own
 * neighbours from being its runner-up. No match is rejected here; both distances go back to the
 * caller.
 */
#include "platform/ar/camera/hamming_matcher.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace gemar {

namespace {

// A key: the distance (at most 256) above the row's index.
constexpr int kIndexBits = 20;
// 20 bits name rows 0 to 1048575; a distance of 256 above them still fits in 32 bits.
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
// Larger than any real key, whose distance is at most 256, so it loses every comparison; a second
// distance of 257 therefore means that no other row was left.
constexpr uint32_t kNoKey = 257u << kIndexBits;

// The distances to every reference row, each as one key: the distance above
// the row's index, so that the smallest key is the nearest row and, of equals,
// the lowest index. Then the smallest again with the nearest row's own point
// left out: its second.
#define GEMAR_HAMMING_NEAREST(NAME, TARGET)                                                                        \
  TARGET void NAME(const uint64_t* q, const uint64_t* const* w, int rows, const int* sameStart, const int* same, \
                   uint32_t* key, HammingMatch& m) {                                                               \
    const uint64_t q0 = q[0], q1 = q[1], q2 = q[2], q3 = q[3];                                                    \
    const uint64_t *w0 = w[0], *w1 = w[1], *w2 = w[2], *w3 = w[3];                                                \
    uint32_t best = kNoKey;                                                                                       \
    for (int j = 0; j < rows; ++j) {                                                                              \
      uint32_t d = static_cast<uint32_t>(__builtin_popcountll(q0 ^ w0[j]) + __builtin_popcountll(q1 ^ w1[j]) +   \
                                         __builtin_popcountll(q2 ^ w2[j]) + __builtin_popcountll(q3 ^ w3[j]));   \
      key[j] = d << kIndexBits | static_cast<uint32_t>(j);                                                        \
      best = best < key[j] ? best : key[j];                                                                       \
    }                                                                                                             \
    const int at = static_cast<int>(best & kIndexMask);                                                           \
    key[at] = kNoKey;                                                                                             \
    for (int k = sameStart[at]; k < sameStart[at + 1]; ++k) key[same[k]] = kNoKey;                                \
    uint32_t second = kNoKey;                                                                                     \
    for (int j = 0; j < rows; ++j) second = second < key[j] ? second : key[j];                                    \
    m.train = at;                                                                                                 \
    m.best = static_cast<int>(best >> kIndexBits);                                                                \
    m.second = static_cast<int>(second >> kIndexBits);                                                            \
  }
// One body built for several instruction sets, so the results are the same and only the speed
// differs. For distances 30, 12, 12, 40 with rows 1 and 2 at one place, row 1 wins with 12 by its
// lower index; both keys are then blanked and the second is 30, where row 2 would otherwise have
// given 12. At least one row is required, as the winner's key is written without a check.
GEMAR_HAMMING_NEAREST(NearestVector, __attribute__((target("avx512f,avx512bw,avx512vl,avx512vpopcntdq"))))
GEMAR_HAMMING_NEAREST(NearestAvx2, __attribute__((target("avx2,popcnt"))))
GEMAR_HAMMING_NEAREST(NearestPopcount, __attribute__((target("popcnt"))))
GEMAR_HAMMING_NEAREST(NearestPlain, )
#undef GEMAR_HAMMING_NEAREST

using NearestFn = void (*)(const uint64_t*, const uint64_t* const*, int, const int*, const int*, uint32_t*, HammingMatch&);

// Tried from the fastest down; a routine must not be returned unless its instructions are
// supported, or the first call would crash.
NearestFn PickNearest() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512vpopcntdq") && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw"))
    return NearestVector;
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")) return NearestAvx2;
  if (__builtin_cpu_supports("popcnt")) return NearestPopcount;
  return NearestPlain;
}

}  // namespace

// Descriptors of another width or type leave the index empty, and Match then returns nothing.
HammingIndex::HammingIndex(const cv::Mat& train, const std::vector<cv::Point2f>* where, float apart) {
  if (train.empty() || train.cols != 32 || train.type() != CV_8U) return;
  rows_ = std::min(train.rows, static_cast<int>(kIndexMask) + 1);  // as many as a key can name
  // Stored by word rather than by row: words_[k][j] is word k of row j, so the scan reads four
  // plain arrays from end to end.
  for (auto& w : words_) w.resize(static_cast<size_t>(rows_));
  for (int j = 0; j < rows_; ++j) {
    uint64_t row[4];
    // Bytes are copied in the machine's own order; Match loads queries the same way, so the count
    // of differing bits is not affected.
    std::memcpy(row, train.ptr(j), 32);
    for (int k = 0; k < 4; ++k) words_[k][static_cast<size_t>(j)] = row[k];
  }
  // Which rows sit at the same place, found once: sorted by x, only rows
  // within `apart` in x need a look.
  sameStart_.assign(static_cast<size_t>(rows_) + 1, 0);
  // Without usable places the starts all stay 0, which reads as an empty list for every row, so
  // only the winner itself is left out of the second search.
  if (!where || where->size() != static_cast<size_t>(rows_) || apart <= 0) return;
  const std::vector<cv::Point2f>& p = *where;
  std::vector<int> order(static_cast<size_t>(rows_));
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return p[static_cast<size_t>(a)].x < p[static_cast<size_t>(b)].x; });
  std::vector<std::vector<int>> near(static_cast<size_t>(rows_));
  const float apart2 = apart * apart;
  for (size_t i = 0; i < order.size(); ++i)
    for (size_t k = i + 1; k < order.size(); ++k) {
      const cv::Point2f a = p[static_cast<size_t>(order[i])], b = p[static_cast<size_t>(order[k])];
      // All later points lie at least as far away in x, so none of them can be near.
      if (b.x - a.x >= apart) break;
      cv::Point2f d = a - b;
      // Nearness does not chain: with apart = 2, points at x = 0, 1.5 and 3 on one line make the
      // middle one near both others, but the outer two not near each other.
      if (d.x * d.x + d.y * d.y < apart2) {
        near[static_cast<size_t>(order[i])].push_back(order[k]);
        near[static_cast<size_t>(order[k])].push_back(order[i]);
      }
    }
  // Packs the lists end to end; row j owns same_ from sameStart_[j] up to sameStart_[j + 1]. Lists
  // of 2, 0 and 1 rows give the starts 0, 2, 2, 3.
  for (int j = 0; j < rows_; ++j) {
    sameStart_[static_cast<size_t>(j) + 1] = sameStart_[static_cast<size_t>(j)] + static_cast<int>(near[static_cast<size_t>(j)].size());
    same_.insert(same_.end(), near[static_cast<size_t>(j)].begin(), near[static_cast<size_t>(j)].end());
  }
}

// Gives one entry per query row, in query order, or an empty list when index or query is unusable.
std::vector<HammingMatch> HammingIndex::Match(const cv::Mat& query) const {
  std::vector<HammingMatch> out;
  if (rows_ == 0 || query.empty() || query.cols != 32 || query.type() != CV_8U) return out;
  // Chosen on the first call that gets here and kept for the rest of the run.
  static const NearestFn Nearest = PickNearest();
  const uint64_t* const words[4] = {words_[0].data(), words_[1].data(), words_[2].data(), words_[3].data()};
  // Working space, overwritten in full for each query; being local, it is not shared between
  // calls.
  std::vector<uint32_t> key(static_cast<size_t>(rows_));
  out.resize(static_cast<size_t>(query.rows));
  for (int i = 0; i < query.rows; ++i) {
    uint64_t q[4];
    std::memcpy(q, query.ptr(i), 32);
    out[static_cast<size_t>(i)].query = i;
    Nearest(q, words, rows_, sameStart_.data(), same_.data(), key.data(), out[static_cast<size_t>(i)]);
  }
  return out;
}

// Builds the whole index for a single use; for repeated matching against the same rows, keep a
// HammingIndex.
std::vector<HammingMatch> MatchHamming(const cv::Mat& query, const cv::Mat& train, const std::vector<cv::Point2f>* where,
                                       float apart) {
  return HammingIndex(train, where, apart).Match(query);
}

}  // namespace gemar
