// A behaviour for immediate-mode tests: its OnGUI runs whatever the test hands
// it, in every pass. GuiRegistry() is the app's registry with it added.
#pragma once

#include <functional>

#include "app/lib/registry.h"
#include "platform/reflect/bind.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/gui.h"

namespace gemar::testing {

class GuiUser : public Behaviour {
 public:
  std::function<void()> draw;
  void OnGUI() override {
    if (draw) draw();
  }
  static void Bind(TypeBuilder<GuiUser>& t) { t.Base<Behaviour>(); }
};

inline const TypeRegistry& GuiRegistry() {
  static const TypeRegistry* registry = [] {
    auto* r = new TypeRegistry();
    RegisterAll(*r);
    r->Add<GuiUser>("GuiUser");
    return r;
  }();
  return *registry;
}

}  // namespace gemar::testing
