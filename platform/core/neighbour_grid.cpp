/*
 * Hashes points into cubic cells so that a radius query can look at nearby cells only. The entries
 * and the cell lists mirror each other: a stored id's slot is its index in the list under its key,
 * so both must change together. Insert and Move share one path, and Within sorts because neither
 * way of visiting cells yields ascending ids.
 */
#include "platform/core/neighbour_grid.h"

#include <algorithm>
#include <cmath>

namespace gemar {

NeighbourGrid::NeighbourGrid(float cellSize) : cellSize_(cellSize > 0 ? cellSize : 1) {}

NeighbourGrid::Cell NeighbourGrid::CellOf(Vec3 p) const {
  auto axis = [this](float v) {
    float c = std::floor(v / cellSize_);
    // Far-off or broken coordinates share the outermost cells instead of overflowing.
    return static_cast<int>(std::clamp(c, -1.0e6f, 1.0e6f));
  };
  return {axis(p.x), axis(p.y), axis(p.z)};
}

uint64_t NeighbourGrid::KeyOf(Cell c) {
  // The offset makes clamped coordinates non-negative: -1000000 becomes 48576 and 1000000 becomes
  // 2048576, both below 2^21. Three 21-bit parts therefore fit in 64 bits and different cells get
  // different keys.
  auto part = [](int v) { return static_cast<uint64_t>(static_cast<uint32_t>(v + (1 << 20)) & 0x1fffff); };
  return part(c.x) | (part(c.y) << 21) | (part(c.z) << 42);
}

void NeighbourGrid::AddToCell(int id, uint64_t key) {
  auto& list = cells_[key];
  Entry& e = entries_[static_cast<size_t>(id)];
  e.key = key;
  e.slot = static_cast<int>(list.size());
  list.push_back(id);
}

// Takes constant time by moving the list's last id into the freed slot. The id must be stored, as
// the lookup is not checked.
void NeighbourGrid::RemoveFromCell(int id) {
  Entry& e = entries_[static_cast<size_t>(id)];
  auto it = cells_.find(e.key);
  auto& list = it->second;
  int last = list.back();
  list[static_cast<size_t>(e.slot)] = last;
  entries_[static_cast<size_t>(last)].slot = e.slot;
  list.pop_back();
  if (list.empty()) cells_.erase(it);
  // This comes last because the removed id may itself be the last one, whose slot was just
  // rewritten.
  e.slot = -1;
}

void NeighbourGrid::Insert(int id, Vec3 p) { Move(id, p); }

void NeighbourGrid::Move(int id, Vec3 p) {
  if (id < 0) return;
  if (static_cast<size_t>(id) >= entries_.size()) entries_.resize(static_cast<size_t>(id) + 1);
  Entry& e = entries_[static_cast<size_t>(id)];
  uint64_t key = KeyOf(CellOf(p));
  if (e.slot < 0) {
    ++count_;
    AddToCell(id, key);
  } else if (e.key != key) {
    // Removal must come first, since AddToCell overwrites the key and slot needed to find the old
    // place.
    RemoveFromCell(id);
    AddToCell(id, key);
  }
  entries_[static_cast<size_t>(id)].position = p;
}

void NeighbourGrid::Remove(int id) {
  if (!Contains(id)) return;
  RemoveFromCell(id);
  --count_;
}

void NeighbourGrid::Clear() {
  entries_.clear();
  cells_.clear();
  count_ = 0;
}

bool NeighbourGrid::Contains(int id) const {
  return id >= 0 && static_cast<size_t>(id) < entries_.size() && entries_[static_cast<size_t>(id)].slot >= 0;
}

void NeighbourGrid::Within(Vec3 p, float r, std::vector<int>& out) const {
  out.clear();
  // Written as a negation so that a NaN radius is rejected along with negative ones.
  if (!(r >= 0) || count_ == 0) return;
  // The cells are widened a little: a point whose rounded distance is <= r may
  // lie a rounding error beyond p ± r on an axis.
  float reach = r * 1.0001f + 1e-5f;
  Cell lo = CellOf(p - Vec3(reach)), hi = CellOf(p + Vec3(reach));
  auto take = [&](const std::vector<int>& ids) {
    for (int id : ids)
      if (glm::distance(entries_[static_cast<size_t>(id)].position, p) <= r) out.push_back(id);
  };
  // Counted in double because each axis can span about two million cells, whose product would
  // overflow an int.
  double span = double(hi.x - lo.x + 1) * double(hi.y - lo.y + 1) * double(hi.z - lo.z + 1);
  if (span > static_cast<double>(cells_.size())) {
    // A radius wider than the stored cloud: looking at every stored cell is cheaper.
    for (auto& [key, ids] : cells_) take(ids);
    std::sort(out.begin(), out.end());
    return;
  }
  for (int x = lo.x; x <= hi.x; ++x)
    for (int y = lo.y; y <= hi.y; ++y)
      for (int z = lo.z; z <= hi.z; ++z) {
        auto it = cells_.find(KeyOf({x, y, z}));
        if (it != cells_.end()) take(it->second);
      }
  std::sort(out.begin(), out.end());
}

}  // namespace gemar
