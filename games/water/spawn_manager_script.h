// The throwers of the throwing games. While the gem is shown (its collider on,
// after the tracker has found it at least once) a thrower starts the game's
// stats and throws one of its templates from a random point just in front of
// the camera, first after a short delay and then at a fixed period; losing the
// gem stops the throwing, finding it again resumes it with the first delay.
#pragma once

#include <vector>

#include "platform/physics/collider.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class StatsScript;
class StatsScriptIce;

template <class Kind>
class Thrower : public Behaviour {
 public:
  using Stats = typename Kind::Stats;

  std::vector<Handle<GameObject>> objectTemplates;
  Handle<Stats> stats;
  Handle<Collider> imageTargetCollider;
  bool spawn = false;  // not read

  void Start() override;
  void Update() override;
  void SpawnRandom();

  static void Bind(TypeBuilder<Thrower>& t);

 private:
  bool GemShown();
  bool seenFound_ = false;  // the tracker has reported the gem found since the scene started
  MissingRefs missing_;
};

struct ElectricThrow {
  using Stats = StatsScript;
  static constexpr float kFirstDelay = 0.75f;
  static constexpr float kPeriod = 1;
};
struct IceThrow {
  using Stats = StatsScriptIce;
  static constexpr float kFirstDelay = 1.5f;
  static constexpr float kPeriod = 3;
};

using SpawnManagerScript = Thrower<ElectricThrow>;
using SpawnManagerScriptIce = Thrower<IceThrow>;

extern template class Thrower<ElectricThrow>;
extern template class Thrower<IceThrow>;

// A random point of the screen at `depth` in front of the main camera, in world
// space, and the camera's rotation; false without a main camera.
bool RandomScreenPoint(World& world, bool farClip, Vec3& point, Quat& rotation);

}  // namespace gemar
