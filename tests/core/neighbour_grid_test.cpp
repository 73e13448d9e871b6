// The neighbour query against the all-pairs distance test it stands in for:
// the same ids, ascending, for random clouds, points at exactly the radius,
// on cell borders and at negative coordinates, after moves and removals.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/neighbour_grid.h"
#include "platform/core/random.h"

namespace gemar::testing {
namespace {

// Checks the grid by keeping the same points in a plain list and asking both the same questions.
// Each insert, move and removal is made in the Cloud and the grid alike, since a change made in
// only one would show up as a false mismatch. An id is the point's index in the Cloud, and removal
// only clears its present flag, so later ids keep their meaning.
struct Cloud {
  std::vector<Vec3> points;
  std::vector<bool> present;

  // Walking the indices upwards gives ascending ids, the order the grid has to match.
  std::vector<int> BruteForce(Vec3 p, float r) const {
    std::vector<int> out;
    for (size_t i = 0; i < points.size(); ++i)
      if (present[i] && glm::distance(points[i], p) <= r) out.push_back(static_cast<int>(i));
    return out;
  }
};

// Comparing whole vectors checks the order and any duplicates as well as which ids are found.
void ExpectSameAsBruteForce(const NeighbourGrid& grid, const Cloud& cloud, Vec3 p, float r) {
  std::vector<int> got;
  grid.Within(p, r, got);
  EXPECT_EQ(cloud.BruteForce(p, r), got) << "at (" << p.x << ", " << p.y << ", " << p.z << ") r " << r;
}

struct CloudCase {
  const char* name;
  int count;
  float spread;   // points in -spread … spread on each axis
  float cell;
  float radius;
};

class NeighbourGridClouds : public ::testing::TestWithParam<CloudCase> {};

TEST_P(NeighbourGridClouds, MatchTheAllPairsTestThroughMovesAndRemovals) {
  const CloudCase& c = GetParam();
  // A fixed seed gives the same cloud on every run, so a failure can be repeated.
  Random::InitState(7);
  NeighbourGrid grid(c.cell);
  Cloud cloud;
  for (int i = 0; i < c.count; ++i) {
    Vec3 p{Random::Range(-c.spread, c.spread), Random::Range(-c.spread, c.spread), Random::Range(-c.spread, c.spread)};
    cloud.points.push_back(p);
    cloud.present.push_back(true);
    grid.Insert(i, p);
  }
  // Asking at the points' own places means each answer holds at least the point itself.
  for (int q = 0; q < 40; ++q) ExpectSameAsBruteForce(grid, cloud, cloud.points[static_cast<size_t>(q % c.count)], c.radius);
  // Moves, some across cells, and removals.
  for (int i = 0; i < c.count; i += 3) {
    Vec3 step{Random::Range(-1.5f, 1.5f), Random::Range(-1.5f, 1.5f), Random::Range(-1.5f, 1.5f)};
    cloud.points[static_cast<size_t>(i)] += step;
    grid.Move(i, cloud.points[static_cast<size_t>(i)]);
  }
  // Ids 1, 5, 9 and so on go; some, such as 9, were moved just before, so removal must look in the
  // new cell.
  for (int i = 1; i < c.count; i += 4) {
    cloud.present[static_cast<size_t>(i)] = false;
    grid.Remove(i);
  }
  for (int q = 0; q < 40; ++q) {
    Vec3 p{Random::Range(-c.spread, c.spread), Random::Range(-c.spread, c.spread), Random::Range(-c.spread, c.spread)};
    ExpectSameAsBruteForce(grid, cloud, p, c.radius);
  }
  // Starting at 1 in steps of 4 removes (count + 2) / 4 ids: for 400 that is 402 / 4 = 100,
  // leaving 300.
  EXPECT_EQ(c.count - (c.count + 2) / 4, grid.size());
}

// RadiusAboveCell reaches 1.7 / 0.5 = 3.4 cells out, so looking only at adjacent cells would miss
// points. WiderThanTheCloud must return every point still present.
INSTANTIATE_TEST_SUITE_P(Cases, NeighbourGridClouds,
                         ::testing::Values(CloudCase{"Dense", 400, 3, 1, 1}, CloudCase{"Sparse", 300, 20, 1, 1},
                                           CloudCase{"RadiusAboveCell", 300, 5, 0.5f, 1.7f},
                                           CloudCase{"RadiusBelowCell", 300, 5, 2, 0.4f},
                                           CloudCase{"WiderThanTheCloud", 100, 2, 1, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NeighbourGrid, PointsAtExactlyTheRadiusAndOnCellBordersCount) {
  NeighbourGrid grid(1);
  Cloud cloud;
  // Whole-unit points: every one lies on cell borders, many at exactly 1 from others.
  int id = 0;
  for (int x = -3; x <= 2; ++x)
    for (int y = -3; y <= 2; ++y)
      for (int z = -3; z <= 2; ++z) {
        Vec3 p{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
        cloud.points.push_back(p);
        cloud.present.push_back(true);
        grid.Insert(id++, p);
      }
  std::vector<int> got;
  grid.Within({0, 0, 0}, 1, got);
  EXPECT_EQ(7u, got.size()) << "itself and the six at exactly 1";
  // The float root of 2 squares to slightly less than 2, so comparing squared lengths would drop
  // the twelve diagonal neighbours of the origin that the distance test keeps.
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{-3, -3, -3}, Vec3{-0.5f, 2, -1}, Vec3{1e-7f, -1, 0}})
    for (float r : {1.0f, std::sqrt(2.0f), 0.999999f, 0.0f}) ExpectSameAsBruteForce(grid, cloud, p, r);
}

TEST(NeighbourGrid, AFewPointsAnIdTwiceAndUnknownIds) {
  NeighbourGrid grid(1);
  std::vector<int> got;
  grid.Within({0, 0, 0}, 5, got);
  EXPECT_TRUE(got.empty()) << "an empty grid";
  grid.Insert(5, {-0.2f, 0, 0});
  grid.Insert(2, {0.2f, 0, 0});
  grid.Insert(5, {-0.3f, 0, 0});  // a second insert moves it
  grid.Remove(9);                 // never there
  EXPECT_EQ(2, grid.size());
  // Id 5 lies at exactly 0.3, so its presence also proves that the second insert took effect.
  grid.Within({0, 0, 0}, 0.3f, got);
  EXPECT_EQ((std::vector<int>{2, 5}), got) << "ascending ids";
  grid.Move(2, {-10.5f, -10.5f, -10.5f});
  // The new place is about 0.87 away. The vector still holds the last answer, so Within must
  // replace its contents, not add to them.
  grid.Within({-10, -10, -10}, 1, got);
  EXPECT_EQ((std::vector<int>{2}), got);
  grid.Within({0, 0, 0}, -1, got);
  EXPECT_TRUE(got.empty()) << "a negative radius finds nothing";
  grid.Clear();
  EXPECT_EQ(0, grid.size());
}

}  // namespace
}  // namespace gemar::testing
