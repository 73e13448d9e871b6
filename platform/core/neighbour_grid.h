// Points by id in a uniform grid, for "every id within r of p" without visiting
// every point: insert, move and remove points, then ask for the ids within a
// radius, in ascending id order, exactly those whose distance to p is <= r.
//   NeighbourGrid grid(1.0f); grid.Insert(3, p); grid.Within(q, 1.0f, ids);
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace gemar {

class NeighbourGrid {
 public:
  // `cellSize` is best near the radius most queries ask for; any radius works.
  explicit NeighbourGrid(float cellSize = 1);

  // Ids are small non-negative numbers (list indices): storage grows to the largest.
  void Insert(int id, Vec3 p);
  // Inserts the id when it is not there yet.
  void Move(int id, Vec3 p);
  void Remove(int id);
  void Clear();
  bool Contains(int id) const;
  // The stored position of an id that is there.
  Vec3 PositionOf(int id) const { return entries_[static_cast<size_t>(id)].position; }
  int size() const { return count_; }

  // Replaces `out` by the ids whose glm::distance to `p` is <= r, ascending.
  void Within(Vec3 p, float r, std::vector<int>& out) const;

 private:
  struct Cell {
    int x, y, z;
  };
  struct Entry {
    Vec3 position{0, 0, 0};
    uint64_t key = 0;
    int slot = -1;  // index in its cell's list; -1 when the id is not stored
  };
  Cell CellOf(Vec3 p) const;
  static uint64_t KeyOf(Cell c);
  void AddToCell(int id, uint64_t key);
  void RemoveFromCell(int id);

  float cellSize_;
  std::vector<Entry> entries_;
  std::unordered_map<uint64_t, std::vector<int>> cells_;
  int count_ = 0;
};

}  // namespace gemar
