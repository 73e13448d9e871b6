// The targets of the throwing games. Whatever reaches a target counts: an
// object whose name contains "wrong" takes a hit away and leaves the negative
// effect (attached to the target), anything else adds one and leaves the
// positive effect where it arrived. The chest target also plays its "scale"
// state; the ice target writes its log line.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class Animator;
class StatsScript;
class StatsScriptIce;

// Whether a thrown object is a wrong one, by its name.
bool IsWrong(const GameObject& thrown);

class HitEffectSpawnerScript : public Behaviour {
 public:
  Handle<StatsScript> stats;  // optional
  Handle<GameObject> positiveEffect;
  Handle<GameObject> negativeEffect;

  void OnTriggerEnter(Collider& other) override;

  static void Bind(TypeBuilder<HitEffectSpawnerScript>& t);
};

class HitEffectSpawnerScriptIce : public Behaviour {
 public:
  static constexpr const char* kHitLine = "I was just called !!!!!!!!!!!!!! from the the HitEfferctSpawnerScriptIce";

  Handle<StatsScriptIce> stats;  // looked up at start
  Handle<GameObject> positiveEffect;
  Handle<GameObject> negativeEffect;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  static void Bind(TypeBuilder<HitEffectSpawnerScriptIce>& t);
};

class ChestHitEffectSpawnerScript : public Behaviour {
 public:
  static constexpr const char* kHitState = "scale";

  Handle<StatsScript> stats;  // optional
  Handle<GameObject> positiveEffect;
  Handle<GameObject> chest;
  Handle<Animator> animator;  // the chest's, taken at start
  Handle<GameObject> negativeEffect;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  static void Bind(TypeBuilder<ChestHitEffectSpawnerScript>& t);

 private:
  MissingRefs missing_;
};

}  // namespace gemar
