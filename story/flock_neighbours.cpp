/*
 * Keeps the grid in step with the flock list, an entry's list index being its grid id, so that a
 * search finds the butterflies where they are now.
 */
#include "story/flock_neighbours.h"

namespace gemar {

void FlockNeighbours::Sync(World& world, const std::vector<Handle<GameObject>>& list) {
  // Ids past the end of a shortened list must go: from 15 entries to 12, ids 12 to 14 are removed.
  for (size_t i = list.size(); i < syncedSize_; ++i) grid_.Remove(static_cast<int>(i));
  for (size_t i = 0; i < list.size(); ++i) {
    if (GameObject* b = list[i].get()) grid_.Move(static_cast<int>(i), b->transform().position());
    else grid_.Remove(static_cast<int>(i));
  }
  syncedSize_ = list.size();
  syncedFrame_ = world.time().frameCount;
}

void FlockNeighbours::Moved(World& world, const std::vector<Handle<GameObject>>& list, int index,
                            const GameObject& self) {
  // Before this frame's first search the grid is rebuilt anyway.
  if (allPairs || syncedFrame_ != world.time().frameCount) return;
  // An object that isn't the entry at its index must not overwrite that entry's position.
  if (index < 0 || static_cast<size_t>(index) >= list.size() || list[static_cast<size_t>(index)].get() != &self) return;
  grid_.Move(index, self.transform().position());
}

}  // namespace gemar
