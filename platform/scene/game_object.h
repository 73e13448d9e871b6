// Scene objects: a name, tag, layer, active flag, a Transform and components.
// Objects belong to the world's active scene (or to its template store, where
// they are kept as models for spawning and never run).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/type_info.h"
#include "platform/reflect/value.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace gemar {

const TypeRegistry& RegistryOf(const World& world);

class GameObject : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  World& world() const { return *world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activating runs Awake (first time) and OnEnable of the components that come
  // alive; deactivating runs OnDisable and stops their routines.
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  // Kept as a model for spawning: never awoken, never updated.
  bool isTemplate() const { return isTemplate_; }
  // Part of the running scene (not a template, not being loaded, not destroyed).
  bool live() const { return live_; }
  bool destroyed() const { return destroyed_; }

  Component* AddComponent(const TypeInfo& type);
  template <class T>
  T* AddComponent();
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object and its descendants, depth first; inactive ones only on request.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  // This object, then its ancestors.
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the operation on every component of this object that has it; writes an
  // error line to the log when none has.
  void SendMessage(std::string_view op, const Value& arg = {});
  // Calls the operation on every component of this object and of its
  // descendants (active or not) that has it; none having it is no error.
  void BroadcastMessage(std::string_view op, const Value& arg = {});
  // The first component that has the named operation, or nullptr.
  Component* FindOpReceiver(std::string_view op) const;

  // The path from the scene root: "Canvas/Panel/Button".
  std::string Path() const;

 private:
  friend class World;
  friend class Transform;
  friend class SceneLoader;
  // Recomputes activeInHierarchy for this subtree and runs the callbacks of
  // what changed.
  void RefreshActive();
  void SetActiveInHierarchy(bool now);
  void CollectActivityChanges(std::vector<GameObject*>& changed);
  template <class T>
  void Collect(std::vector<T*>& out, bool includeInactive) const;

  World* world_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool isTemplate_ = false;
  bool live_ = false;
  bool destroyed_ = false;
  uint64_t sceneOrder_ = 0;  // given as it joins the scene: rises along the world's object list
};

template <class T>
T* GameObject::AddComponent() {
  return static_cast<T*>(AddComponent(RegistryOf(world()).template Of<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
  return out;
}

template <class T>
void GameObject::Collect(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
  for (auto* child : transform_.children()) child->gameObject().Collect(out, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  Collect(out, includeInactive);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  auto all = GetComponentsInChildren<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace gemar
