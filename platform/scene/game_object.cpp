/*
 * Keeps each object's activity in step with its ancestors, attaches components and hands named
 * operations to them. A change of activeSelf_ is first worked through the subtree as plain flags,
 * and only then is each changed object reported to the world, so that callbacks meet a tree whose
 * flags are already settled.
 */
#include "platform/scene/game_object.h"

#include "platform/run/world.h"

namespace gemar {

const TypeRegistry& RegistryOf(const World& world) { return world.registry(); }

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (active == activeSelf_ || destroyed_) return;
  activeSelf_ = active;
  RefreshActive();
}

// Parents are settled before their children, because each child reads its parent's
// activeInHierarchy_. Under an inactive parent, switching activeSelf_ on still gives now == false,
// so nothing is collected.
void GameObject::CollectActivityChanges(std::vector<GameObject*>& changed) {
  const Transform* parent = transform_.parent();
  bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // nothing below changes either
  SetActiveInHierarchy(now);
  changed.push_back(this);
  for (auto* child : std::vector<Transform*>(transform_.children())) child->gameObject().CollectActivityChanges(changed);
}

void GameObject::SetActiveInHierarchy(bool now) {
  activeInHierarchy_ = now;
  for (auto& c : components_) c->objectActive_ = now;
}

void GameObject::RefreshActive() {
  std::vector<GameObject*> changed;
  CollectActivityChanges(changed);
  // Objects that are not live, such as templates, keep correct flags but run no callbacks.
  if (!live_) return;
  Handle<GameObject> self(this);
  for (auto* obj : changed) {
    if (!self) return;  // a callback destroyed the tree
    world_->ActivationChanged(*obj, obj->activeInHierarchy_);
  }
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.create || destroyed_) return nullptr;
  auto c = type.create();
  c->gameObject_ = this;
  c->type_ = &type;
  // SetActiveInHierarchy writes this flag only when the object's state changes, so a new component
  // has to take over the current one here.
  c->objectActive_ = activeInHierarchy_;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (live_) world_->ComponentAdded(*raw);
  return raw;
}

void GameObject::SendMessage(std::string_view op, const Value& arg) {
  bool received = false;
  // Goes by index and rereads the size, since an operation may add a component and so reallocate
  // components_. A component added during the loop is reached as well.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (const OpInfo* info = c->type().FindOp(op)) {
      received = true;
      info->call(*c, arg);
    }
  }
  if (!received) world_->log().Format("SendMessage {} has no receiver! (object \"{}\")", op, Path());
}

void GameObject::BroadcastMessage(std::string_view op, const Value& arg) {
  // Handles: an operation may destroy or reparent objects of the subtree.
  std::vector<Handle<Component>> receivers;
  for (Component* c : GetComponentsInChildren<Component>(true))
    if (c->type().FindOp(op)) receivers.emplace_back(c);
  for (auto& h : receivers)
    if (Component* c = h.get(); c && !c->destroyed_) c->type().FindOp(op)->call(*c, arg);
}

Component* GameObject::FindOpReceiver(std::string_view op) const {
  for (auto& c : components_)
    if (!c->destroyed_ && c->type().FindOp(op)) return c.get();
  return nullptr;
}

std::string GameObject::Path() const {
  std::string path = name;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
  return path;
}

}  // namespace gemar
