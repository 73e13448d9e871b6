// One object sliding down the ski run: from where it starts to its target
// point (the point fixed at its start, or wherever the target is now), a
// quarter of the way per second, so the slide takes 4 s; it rests at the end
// and is gone 8 s after it started. Coloured gems are caught by the gem
// collector of their stage; uncoloured objects by any trigger they touch.
#pragma once

#include "games/arcade/tag_color.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class SkiObject : public Behaviour {
 public:
  static constexpr float kSlideRate = 0.25f;     // slide progress per second
  static constexpr float kLifetime = 2.0f;       // progress at which the object goes (8 s)
  static constexpr float kCaughtSeconds = 0.5f;  // from being caught to being destroyed

  Handle<GameObject> targetPoint;      // set by the spawner
  Handle<GameObject> positiveEffect;   // optional: copied where the object is caught
  Vec3 startPosition{0, 0, 0};
  Vec3 targetPosition{0, 0, 0};
  float travelTime = 0;
  bool catched = false;  // the scenes and dumps know the field by this spelling
  TagColor color = TagColor::Blue;
  bool colored = false;
  bool freePath = false;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  // Caught: switched off at once, its effect copied at its place, its sound
  // played from that place, destroyed half a second later. A second call does
  // nothing: the object is caught once.
  void Collected();

  static void Bind(TypeBuilder<SkiObject>& t);

 private:
  MissingRefs missing_;
};

}  // namespace gemar
