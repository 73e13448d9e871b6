// The neighbour search of a butterfly flock: which entries of the flock list lie
// within a distance of a point. By default a grid of the entries' world
// positions answers, kept current once per frame and by each butterfly after
// its own step; `allPairs` visits every entry instead (tests and benchmarks
// compare the two). Both visit the same entries, in list order.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/neighbour_grid.h"
#include "platform/run/world.h"

namespace gemar {

class FlockNeighbours {
 public:
  bool allPairs = false;

  // Calls f(entry, distance) for every live entry within `r` of `p`, in list order.
  template <class F>
  void ForEach(World& world, const std::vector<Handle<GameObject>>& list, Vec3 p, float r, F&& f);
  // A butterfly moved itself after the grid was brought up to date this frame.
  void Moved(World& world, const std::vector<Handle<GameObject>>& list, int index, const GameObject& self);

 private:
  void Sync(World& world, const std::vector<Handle<GameObject>>& list);
  NeighbourGrid grid_{1};
  int64_t syncedFrame_ = -1;
  size_t syncedSize_ = 0;
  std::vector<int> ids_;
};

template <class F>
void FlockNeighbours::ForEach(World& world, const std::vector<Handle<GameObject>>& list, Vec3 p, float r,
                              F&& f) {
  if (allPairs) {
    for (auto& entry : list) {
      GameObject* b = entry.get();
      if (!b) continue;
      float dist = glm::distance(b->transform().position(), p);
      if (dist <= r) f(*b, dist);
    }
    return;
  }
  if (syncedFrame_ != world.time().frameCount || syncedSize_ != list.size()) Sync(world, list);
  grid_.Within(p, r, ids_);
  for (int id : ids_) {
    if (static_cast<size_t>(id) >= list.size()) continue;
    GameObject* b = list[static_cast<size_t>(id)].get();
    if (!b) continue;
    // The distance from the live position, as the all-pairs loop computes it.
    float dist = glm::distance(b->transform().position(), p);
    if (dist <= r) f(*b, dist);
  }
}

}  // namespace gemar
