// Scene singletons: a behaviour type with one live instance per scene, reached
// through a class-level handle that reads null once its object is gone (so a
// scene loaded afresh registers its own). A second live one destroys its object.
//   class ConfigManager : public Behaviour, public SceneSingleton<ConfigManager> {
//     void Awake() override { RegisterInstance(*this); ... }
//   };   ConfigManager::instance()->distance
#pragma once

#include "platform/run/world.h"
#include "platform/scene/object.h"

namespace gemar {

template <class T>
class SceneSingleton {
 public:
  static T* instance() { return instance_.get(); }

 protected:
  // Makes `self` the instance when none is registered or the registered one is
  // gone; otherwise destroys self's object (with a log line) and answers false.
  static bool RegisterInstance(T& self) {
    T* current = instance_.get();
    if (!current || current == &self || current->destroyed() || !current->gameObject().live()) {
      instance_ = &self;
      return true;
    }
    self.world().log().Format("{} on \"{}\": a second one in the scene; its object is destroyed ({} is the instance)",
                              self.type().name, self.gameObject().Path(), current->gameObject().Path());
    self.world().Destroy(&self.gameObject());
    return false;
  }

 private:
  static inline Handle<T> instance_;
};

}  // namespace gemar
