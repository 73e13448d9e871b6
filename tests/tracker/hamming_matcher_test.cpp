// The Hamming matcher against a plain nearest-neighbour search over the same
// descriptors: the nearest row, its distance, the nearest row at another
// place of the picture as its second, ties to the lower index.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "platform/ar/camera/hamming_matcher.h"

namespace gemar {
namespace {

int Bits(const cv::Mat& a, int i, const cv::Mat& b, int j) {
  return static_cast<int>(cv::norm(a.row(i), b.row(j), cv::NORM_HAMMING));
}

// What the matcher must find, the slow way.
HammingMatch Plain(const cv::Mat& query, int i, const cv::Mat& train, const std::vector<cv::Point2f>& where, float apart) {
  HammingMatch m{i, -1, 257, 257};
  for (int j = 0; j < train.rows; ++j)
    if (Bits(query, i, train, j) < m.best) {
      m.best = Bits(query, i, train, j);
      m.train = j;
    }
  for (int j = 0; j < train.rows; ++j) {
    cv::Point2f d = where[static_cast<size_t>(j)] - where[static_cast<size_t>(m.train)];
    if (j != m.train && d.dot(d) >= apart * apart) m.second = std::min(m.second, Bits(query, i, train, j));
  }
  return m;
}

TEST(HammingIndex, FindsWhatAPlainSearchFinds) {
  cv::RNG rng(11);
  // Rows in a few hundred places, some places seen several ways (near copies
  // of one descriptor there), some rows exact copies (ties), and queries near
  // rows and far from all of them.
  const int rows = 700;
  cv::Mat train(rows, 32, CV_8U);
  rng.fill(train, cv::RNG::UNIFORM, 0, 256);
  std::vector<cv::Point2f> where(rows);
  for (int j = 0; j < rows; ++j) {
    where[static_cast<size_t>(j)] = {rng.uniform(0.f, 640.f), rng.uniform(0.f, 480.f)};
    if (j % 5 == 1) {  // the same place as the row before, a near descriptor
      where[static_cast<size_t>(j)] = where[static_cast<size_t>(j - 1)] + cv::Point2f(2, -3);
      train.row(j - 1).copyTo(train.row(j));
      train.at<uchar>(j, j % 32) ^= 0x0f;
    }
    if (j % 97 == 3) train.row(j - 2).copyTo(train.row(j));  // the same descriptor elsewhere: a tie
  }
  cv::Mat query(120, 32, CV_8U);
  rng.fill(query, cv::RNG::UNIFORM, 0, 256);
  for (int i = 0; i < query.rows; i += 2) {
    train.row(i * 5).copyTo(query.row(i));
    for (int flips = 0; flips < i % 40; ++flips) query.at<uchar>(i, rng.uniform(0, 32)) ^= 1 << rng.uniform(0, 8);
  }
  for (float apart : {0.f, 6.f}) {
    HammingIndex index(train, &where, apart);
    std::vector<HammingMatch> got = index.Match(query);
    ASSERT_EQ(static_cast<size_t>(query.rows), got.size());
    for (int i = 0; i < query.rows; ++i) {
      HammingMatch want = Plain(query, i, train, where, apart);
      const HammingMatch& m = got[static_cast<size_t>(i)];
      EXPECT_EQ(i, m.query);
      EXPECT_EQ(want.train, m.train) << "query " << i << " apart " << apart;
      EXPECT_EQ(want.best, m.best) << "query " << i << " apart " << apart;
      EXPECT_EQ(want.second, m.second) << "query " << i << " apart " << apart;
    }
  }
}

TEST(HammingIndex, NothingToMatchGivesNoMatches) {
  cv::Mat one(1, 32, CV_8U, cv::Scalar(7)), wrongWidth(3, 16, CV_8U, cv::Scalar(0));
  EXPECT_TRUE(HammingIndex().Match(one).empty());
  EXPECT_TRUE(HammingIndex(wrongWidth).Match(one).empty());
  EXPECT_TRUE(HammingIndex(one).Match(wrongWidth).empty());
  // A single row has no second.
  std::vector<HammingMatch> m = HammingIndex(one).Match(one);
  ASSERT_EQ(1u, m.size());
  EXPECT_EQ(0, m[0].train);
  EXPECT_EQ(0, m[0].best);
  EXPECT_EQ(257, m[0].second);
}

}  // namespace
}  // namespace gemar
