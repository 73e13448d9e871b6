// What every butterfly reads from the flock object it flies about: the area
// size, the wandering goal, the flock list and its neighbour search. The two
// flock objects (GlobalFlock, GlobalFlockHandler) share their spawning and
// goal steps here.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/scene/missing_refs.h"
#include "platform/scene/object.h"
#include "story/flock_neighbours.h"

namespace gemar {

class Behaviour;
class CheckContext;
class Component;
class GameObject;

class FlockCentre {
 public:
  virtual ~FlockCentre() = default;
  virtual int AreaSize() const = 0;
  virtual Vec3 GoalPos() const = 0;
  virtual const std::vector<Handle<GameObject>>& Butterflies() const = 0;
  FlockNeighbours& neighbours() { return neighbours_; }

 protected:
  FlockNeighbours neighbours_;
};

// Spawns `count` butterflies at whole-unit offsets from -areaSize to
// areaSize - 1 around `owner`'s object, as its children; template i (mod the
// number of templates) when `ordered`, a random one otherwise. No templates,
// no butterflies.
std::vector<Handle<GameObject>> SpawnFlock(Behaviour& owner, const std::vector<Handle<GameObject>>& templates,
                                           int areaSize, int count, bool ordered, MissingRefs& missing);
// One frame of the wandering goal: a 0.5 % chance of a new whole-unit point
// around the world origin.
void WanderGoal(int areaSize, Vec3& goalPos);
// Scene checks of a flock object's templates.
void CheckFlockTemplates(const Component& flock, CheckContext& ctx, const std::vector<Handle<GameObject>>& templates);

}  // namespace gemar
