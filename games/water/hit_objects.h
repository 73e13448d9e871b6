// The thrown objects of the throwing games. A HitObjectScript (electric water,
// the gem chest) is thrown along the view with a random spread and vanishes on
// the target; a HitObjectScriptIce (the ice slicer) is thrown at a random far
// point and, cut by the wand, flies back and scores or costs a life.
#pragma once

#include "platform/core/math.h"
#include "platform/reflect/codec.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

enum class GeodType { Positive = 0, Negative = 1 };
template <>
struct EnumNames<GeodType> {
  static constexpr std::pair<GeodType, const char*> names[] = {{GeodType::Positive, "Positive"},
                                                               {GeodType::Negative, "Negative"}};
};

class HitObjectScript : public Behaviour {
 public:
  static constexpr float kThrow = 1.5f;

  Vec3 direction{0, 0, 0};
  Handle<GameObject> imageTarget;  // looked up at start, not read further

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  static void Bind(TypeBuilder<HitObjectScript>& t);
};

class HitObjectScriptIce : public Behaviour {
 public:
  static constexpr float kThrow = 2.5f;

  GeodType type = GeodType::Positive;
  bool hasHit = false;  // not read
  Vec3 direction{0, 0, 0};
  Handle<GameObject> imageTarget;  // looked up at start, not read further
  Handle<GameObject> sliceEffect;
  int value = 1;

  void Start() override;
  void OnCollisionEnter(const Collision& collision) override;

  static void Bind(TypeBuilder<HitObjectScriptIce>& t);

 private:
  MissingRefs missing_;
};

}  // namespace gemar
