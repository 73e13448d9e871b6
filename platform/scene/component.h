// Components: what objects are made of. Engine components (renderers, colliders,
// widgets, sources…) and the app's behaviours both derive from Component; the
// world calls the lifecycle and per-frame steps below on every live component
// whose object is active and which is enabled.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/object.h"

namespace gemar {

class Collider;
struct Collision;
class GameObject;
class Transform;
class TypeInfo;
class World;
template <class T>
class TypeBuilder;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  World& world() const;
  const TypeInfo& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  // Turns the component on or off; runs OnEnable / OnDisable when its object is active.
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const { return enabled_ && objectActive_ && !destroyed_; }
  bool started() const { return started_; }
  bool destroyed() const { return destroyed_; }
  // Bound as the operation "SetActive" of every component, so a listener entry
  // {target: PATH, call: SetActive, arg: true} shows or hides that object.
  void SetGameObjectActive(bool active);

  // Lifecycle, in the order the world calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The app was paused (true) or resumed (false).
  virtual void OnApplicationPause(bool paused) {}

  // Notifications to every component of an object, enabled or not, while the
  // object is live. Physics contacts come after each physics step: triggers
  // with the other collider, solid contacts with what they met.
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionStay(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}
  // The primary pointer went down on this object's collider, came up again
  // (wherever), or came up over the collider it went down on.
  virtual void OnMouseDown() {}
  virtual void OnMouseUp() {}
  virtual void OnMouseUpAsButton() {}
  // A particle of an effect with collisions died on a collider: the effect's
  // object and the collider's object each hear it with the other side, once
  // per pair and frame. OnParticleTrigger: a particle of this object's effect
  // entered a trigger volume in this frame.
  virtual void OnParticleCollision(GameObject& other) {}
  virtual void OnParticleTrigger() {}
  // A renderer of this object began or stopped being seen by any camera.
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}

  static void Bind(TypeBuilder<Component>& t);

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool objectActive_ = true;  // the object's activeInHierarchy, kept here so the frame loop reads one object
  // Its place in the world's list of live components; four bytes, so that it
  // sits where the flags leave room and the frame loop reads no more memory.
  static constexpr uint32_t kNoSlot = ~uint32_t{0};
  uint32_t liveSlot_ = kNoSlot;
};

}  // namespace gemar
