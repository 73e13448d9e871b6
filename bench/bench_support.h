// What the benchmarks share: the frame-dispatch baseline's behaviour (one virtual
// Update that counts) and the app's type registry with it added.
#pragma once

#include "app/lib/registry.h"
#include "platform/reflect/bind.h"
#include "platform/scene/behaviour.h"

namespace gemar::bench {

class Ticker : public Behaviour {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
  static void Bind(TypeBuilder<Ticker>& t) { t.Base<Behaviour>(); }
};

inline const TypeRegistry& BenchRegistry() {
  static const TypeRegistry* registry = [] {
    auto* r = new TypeRegistry();
    RegisterAll(*r);
    r->Add<Ticker>("Ticker");
    return r;
  }();
  return *registry;
}

}  // namespace gemar::bench
